# What the Linux cross toolchains share. The including file sets
# CMAKE_SYSTEM_PROCESSOR, landscape_cross_triplet (the compiler's prefix and
# sysroot folder), landscape_cross_multiarch (Debian's multiarch folder) and
# landscape_cross_qemu (the emulator that runs the tests).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${landscape_cross_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${landscape_cross_triplet}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${landscape_cross_multiarch})
set(PKG_CONFIG_LIBDIR /usr/lib/${landscape_cross_multiarch}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_LIBDIR} ${PKG_CONFIG_LIBDIR})

# Linked statically. Under qemu-user a dynamic program would start with the
# cross sysroot's loader but find the multiarch libc of another Debian
# revision through the host's loader cache, and that mix hangs in the first
# pthread_create. Static programs run the same with or without -L.
set(CMAKE_PROJECT_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/static-libraries.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/${landscape_cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

set(CMAKE_CROSSCOMPILING_EMULATOR ${landscape_cross_qemu} -L /usr/${landscape_cross_triplet})
