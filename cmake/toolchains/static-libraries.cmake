# Included after project(): the platform's defaults, set after the
# toolchain file, would otherwise find shared libraries first.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
