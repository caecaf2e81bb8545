# Checks that every global symbol the oracle's core library defines was
# renamed (cmake/differential.cmake): a symbol of the same name in both
# cores would leave the program one of them, silently.
#   cmake -DNM=nm -DLIBRARY=liboracle.a -P oracle_symbols.cmake
execute_process(COMMAND "${NM}" -g -P --defined-only "${LIBRARY}"
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} could not list ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(strays "")
foreach(line IN LISTS lines)
  # "name type [value size]"; member headers ("lib.a[x.o]:") and blank lines
  # have no type.
  if(NOT line MATCHES "^([^ ]+) ([A-Za-z])( |$)")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  set(type "${CMAKE_MATCH_2}")
  if(name MATCHES "abaq_oracle")
    continue()
  endif()
  # Weak definitions the compiler makes alike in both cores: the personality
  # routine's reference, the terminate helper, type information of function
  # types (over shared C types and builtins only, or they would name
  # abaq_oracle) and instances of standard library templates.
  if(type MATCHES "^[VW]$" AND name MATCHES
     "^(DW\\.ref\\.__gxx_personality_v0|__clang_call_terminate|_ZT[IS]F.*|_ZN?K?St.*)$")
    continue()
  endif()
  list(APPEND strays "${line}")
endforeach()
if(strays)
  list(JOIN strays "\n  " shown)
  message(FATAL_ERROR "symbols of the oracle's core that the renaming missed:\n  ${shown}")
endif()
