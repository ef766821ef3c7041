# A native build with clang++ and LLVM's C++ library (Debian clang and
# libc++-dev), as on macOS and the BSDs. The prebuilt GoogleTest is built
# for libstdc++: this build makes its own from Debian's source of it.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_FLAGS_INIT -stdlib=libc++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -stdlib=libc++)
set(LANDSCAPE_GTEST_SOURCE /usr/src/googletest CACHE PATH "")
# Google Benchmark, too, is built for libstdc++ only.
set(LANDSCAPE_BENCH OFF CACHE BOOL "")
