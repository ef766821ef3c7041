# WebAssembly with Debian's emscripten (apt-get install emscripten): the core,
# the images and the batch tool run under node; the web page (web/) runs in a
# browser. Its long double is not the 80-bit format: the software Extended
# is used.

# node 20 refuses the emulator flag emscripten's own file sets
# (--experimental-wasm-threads), and loads a .wasm from disk only without
# its own fetch.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Debian's emscripten finds its JS optimizer's packages (acorn, terser) in
# Debian's node folder; a node of another origin does not look there.
set(ENV{NODE_PATH} /usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The core reports failed checks and breaks by exceptions, which emscripten
# leaves out unless asked: WebAssembly's own (every current browser and
# node run them), whose calls cost nothing until one is thrown, where
# emscripten's emulation goes out to JavaScript around every call that may
# throw (a picture takes 1.2 times as long). Its C++ library lacks the
# shortest text of a float: web/libcxx_compat.h stands in for it. Its
# 128-bit integers are library calls, and a 128-bit division a slow loop:
# without them the software Extended takes its portable 64-bit forms, which
# draw a picture in two thirds of the time. Link-time optimisation inlines
# the number functions across files, as in the native builds (a picture in
# three quarters of the time).
set(CMAKE_CXX_FLAGS_INIT
    "-fwasm-exceptions -flto -U__SIZEOF_INT128__ -include ${CMAKE_CURRENT_LIST_DIR}/../../web/libcxx_compat.h")
# Programs run under node: they see the real file system, and exit with
# main's status once their output is flushed. (The web page links with
# flags of its own, web/CMakeLists.txt.)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1 -sEXIT_RUNTIME=1")

# Debian ships no libpng for WebAssembly: configure builds it and zlib from
# Debian's source packages into the build folder, archived with emar.
# zlib's file functions need to be told that the POSIX calls are there.
set(ENV{CFLAGS} -DZ_HAVE_UNISTD_H)
set(LANDSCAPE_LIBPNG_FROM_SOURCE ON CACHE BOOL "")
set(ENV{AR} /usr/bin/emar)
set(LANDSCAPE_GTEST_SOURCE /usr/src/googletest CACHE PATH "")
set(LANDSCAPE_BENCH OFF CACHE BOOL "")
