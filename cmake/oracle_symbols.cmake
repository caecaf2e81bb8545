# Checks that the renaming of cmake/differential.cmake caught every name of
# the oracle's core library: each global symbol it defines carries the new
# names, and it refers to nothing of this project's under the old ones. A
# symbol of the same name in both cores would leave the program one of
# them, silently.
#   cmake -DNM=nm -DLIBRARY=liboracle.a -P oracle_symbols.cmake

# The symbols `nm` lists with `flags`, as "name type" lines.
function(symbols flags out)
  execute_process(COMMAND "${NM}" -g -P ${flags} "${LIBRARY}"
                  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} could not list ${LIBRARY}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(found "")
  foreach(line IN LISTS lines)
    # "name type [value size]"; member headers ("lib.a[x.o]:") and blank
    # lines have no type.
    if(line MATCHES "^([^ ]+) ([A-Za-z])( |$)")
      list(APPEND found "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(strays "")
symbols(--defined-only defined)
foreach(symbol IN LISTS defined)
  string(REGEX MATCH "^[^ ]+" name "${symbol}")
  string(REGEX MATCH "[^ ]+$" type "${symbol}")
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
  list(APPEND strays "defines ${symbol}")
endforeach()
symbols(--undefined-only undefined)
foreach(symbol IN LISTS undefined)
  if(symbol MATCHES "abaq" AND NOT symbol MATCHES "abaq_oracle")
    list(APPEND strays "refers to ${symbol}")
  endif()
endforeach()
if(strays)
  list(JOIN strays "\n  " shown)
  message(FATAL_ERROR "the oracle's core has names that its renaming missed "
                      "(add them to abaq_oracle_renames in cmake/differential.cmake):\n  ${shown}")
endif()
