# The differential fuzz target, abaq_fuzz_differential: the core of one
# checkout (this one, or ABAQ_NEW_DIR) against the core of another
# (ABAQ_ORACLE_DIR), both linked into one program. Included by
# CMakeLists.txt in the fuzz build when ABAQ_ORACLE_DIR is set;
# fuzz/differential.sh configures, builds and runs it; by hand:
#   cmake --preset fuzz -DABAQ_ORACLE_DIR=/path/to/checkout [-DABAQ_NEW_DIR=...]
#   cmake --build build/fuzz --target abaq_fuzz_differential
# (the cache keeps the path: -DABAQ_ORACLE_DIR= turns the target off again).
#
# The oracle's core is compiled from the sources its own src/core_sources.txt
# lists, with its own src/ first on the include path, and with its namespace
# and C entry points renamed by the preprocessor. The C types of
# abaq_derive.h keep their names: both cores share them, and the target
# checks at start-up that both checkouts declare them alike
# (fuzz/boundary_layout.cpp). After the build, every global symbol the
# oracle's objects define must carry the new names
# (cmake/oracle_symbols.cmake), so that nothing of the two cores collides.

# abaq_listed_core_sources comes from CMakeLists.txt.

get_filename_component(abaq_oracle_dir "${ABAQ_ORACLE_DIR}" REALPATH)
abaq_listed_core_sources("${abaq_oracle_dir}" abaq_oracle_sources)
message(STATUS "Differential fuzz target: oracle core from ${abaq_oracle_dir}")

set(abaq_oracle_renames
    abaq=abaq_oracle
    abaq_derive_expand=abaq_oracle_derive_expand
    abaq_derive_free=abaq_oracle_derive_free
    abaq_boundary_layout=abaq_oracle_boundary_layout)
add_library(abaq_oracle_core STATIC ${abaq_oracle_sources}
                                    ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/boundary_layout.cpp)
target_include_directories(abaq_oracle_core BEFORE PRIVATE "${abaq_oracle_dir}/src")
target_compile_definitions(abaq_oracle_core PRIVATE ${abaq_oracle_renames})
# The oracle's code is compared, not maintained here: its warnings do not
# stop the build.
target_compile_options(abaq_oracle_core PRIVATE -fsanitize=fuzzer-no-link -Wno-error)
set_target_properties(abaq_oracle_core PROPERTIES CXX_STANDARD 17)
add_custom_command(TARGET abaq_oracle_core POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:abaq_oracle_core>
                           -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/oracle_symbols.cmake
                   VERBATIM)

# The new side: this checkout's core and text side, or another checkout's.
set(abaq_new_dir "")
if(ABAQ_NEW_DIR)
  get_filename_component(abaq_new_dir "${ABAQ_NEW_DIR}" REALPATH)
  get_filename_component(abaq_this_dir "${CMAKE_CURRENT_SOURCE_DIR}" REALPATH)
  if(abaq_new_dir STREQUAL abaq_this_dir)
    set(abaq_new_dir "")
  endif()
endif()
if(abaq_new_dir STREQUAL "")
  set(abaq_new_text abaq_text)
  message(STATUS "Differential fuzz target: new core from this checkout")
else()
  message(STATUS "Differential fuzz target: new core from ${abaq_new_dir}")
  abaq_listed_core_sources("${abaq_new_dir}" abaq_new_sources)
  add_library(abaq_new_core STATIC ${abaq_new_sources})
  target_include_directories(abaq_new_core BEFORE PUBLIC "${abaq_new_dir}/src")
  target_compile_options(abaq_new_core PRIVATE -fsanitize=fuzzer-no-link -Wno-error)
  set_target_properties(abaq_new_core PROPERTIES CXX_STANDARD 17)
  # Its text side goes with it: the text side uses the core's internals.
  file(GLOB abaq_new_text_sources CONFIGURE_DEPENDS "${abaq_new_dir}/tools/text/*.cpp")
  add_library(abaq_new_text STATIC ${abaq_new_text_sources})
  target_include_directories(abaq_new_text BEFORE PUBLIC "${abaq_new_dir}/tools")
  target_link_libraries(abaq_new_text PUBLIC abaq_new_core)
  target_compile_options(abaq_new_text PRIVATE -fsanitize=fuzzer-no-link -Wno-error)
  set(abaq_new_text abaq_new_text)
endif()

add_executable(abaq_fuzz_differential fuzz/fuzz_differential.cpp fuzz/boundary_layout.cpp)
# The items written with macro fragments (fuzz/inputs.hpp) are shared with the unit tests.
target_include_directories(abaq_fuzz_differential PRIVATE tests/support)
target_compile_options(abaq_fuzz_differential PRIVATE -fsanitize=fuzzer)
target_link_libraries(abaq_fuzz_differential PRIVATE ${abaq_new_text} abaq_oracle_core)
target_link_options(abaq_fuzz_differential PRIVATE -fsanitize=fuzzer)
