# 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix); tests
# run under wine. Its long double is the 80-bit format: the hardware
# Extended is used. Debian has no libpng for mingw: configure builds it and
# zlib from Debian's source packages into the build folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One .exe each, with no DLLs of the compiler's to carry along.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(LANDSCAPE_LIBPNG_FROM_SOURCE ON CACHE BOOL "")
set(LANDSCAPE_GTEST_SOURCE /usr/src/googletest CACHE PATH "")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wine)
# The emulator is a script: what it starts the programs with.
set(LANDSCAPE_EMULATOR_NEEDS wine)
