# 32-bit x86 Linux with Debian's cross compiler (g++-i686-linux-gnu) and the
# i386 multiarch libraries; tests run under qemu-i386.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(PKG_CONFIG_LIBDIR /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_LIBDIR} ${PKG_CONFIG_LIBDIR})

# A Real must be a true single: with x87 maths a value meant to be stored
# as a float may stay in an 80-bit register and round differently. SSE does
# float and double arithmetic at their own widths; long double stays x87,
# the 80-bit format the hardware Extended needs.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# Linked statically. Under qemu-user a dynamic program would start with the
# cross sysroot's loader but find the multiarch libc of another Debian
# revision through the host's loader cache, and that mix hangs in the first
# pthread_create. Static programs run the same with or without -L.
set(CMAKE_PROJECT_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/static-libraries.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386 -L /usr/i686-linux-gnu)
