# Cross-compiling for 64-bit Windows with MinGW-w64 on a Debian machine:
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The posix thread-model compilers are used, since the win32 model lacks
# std::mutex and std::thread. Libraries built for Windows are looked for under
# the MinGW-w64 root and under the folders in QORBB_WINDOWS_PREFIX (a
# ;-separated list, as scripts/windows gives it). Programs built for Windows
# run under Wine when CMake or CTest start them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${QORBB_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The libraries built for Windows come with CMake packages of their own;
# they are preferred to CMake's find modules, which would look at the
# machine's own pkg-config files.
set(CMAKE_FIND_PACKAGE_PREFER_CONFIG ON)

find_program(QORBB_WINE NAMES wine64 wine)
if(QORBB_WINE)
  # Headless: no debug channels, no Mono or Gecko installers.
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml=" ${QORBB_WINE})
endif()
