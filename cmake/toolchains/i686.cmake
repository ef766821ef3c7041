# 32-bit x86 Linux with Debian's cross compiler (g++-i686-linux-gnu) and the
# i386 multiarch libraries; tests run under qemu-i386.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(landscape_cross_triplet i686-linux-gnu)
set(landscape_cross_multiarch i386-linux-gnu)
set(landscape_cross_qemu qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

# A Real must be a true single: with x87 maths a value meant to be stored
# as a float may stay in an 80-bit register and round differently. SSE does
# float and double arithmetic at their own widths; long double stays x87,
# the 80-bit format the hardware Extended needs.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
