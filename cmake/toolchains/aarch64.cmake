# 64-bit ARM Linux with Debian's cross compiler (g++-aarch64-linux-gnu) and
# the arm64 multiarch libraries; tests run under qemu-aarch64. Its long
# double is not the 80-bit format: the software Extended is used.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(landscape_cross_triplet aarch64-linux-gnu)
set(landscape_cross_multiarch aarch64-linux-gnu)
set(landscape_cross_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
