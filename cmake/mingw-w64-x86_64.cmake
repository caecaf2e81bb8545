# Cross-compiles for 64-bit Windows (LLP64, the Microsoft C runtime) with
# Debian's mingw-w64 g++ (the posix threading flavour, for std::thread), and
# runs what it builds under Wine:
#
#   cmake --preset mingw && cmake --build --preset mingw && ctest --preset mingw
#
# The executables are linked statically (libgcc, libstdc++, winpthreads), so
# they need no DLL beside them and no WINEPATH.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(abaq_mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${abaq_mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${abaq_mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${abaq_mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${abaq_mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# ctest and add_test put this in front of every test executable.
find_program(ABAQ_WINE NAMES wine wine64 PATHS /usr/lib/wine)
if(ABAQ_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ABAQ_WINE})
else()
  message(WARNING "wine is not installed: the Windows executables build, but ctest cannot run them")
endif()
