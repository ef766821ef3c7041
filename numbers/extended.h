#pragma once
// Extended: the 80-bit working format (64-bit significand) in which every
// division, power, function and mixed operation is evaluated. The build
// chooses its backend (LANDSCAPE_EXTENDED_SOFTWARE): the x86 unit's own
// format where there is one, integers everywhere else. Both give the same
// bits for every operation.

#include "numbers/hardware_extended.h"
#include "numbers/software_extended.h"

#ifndef LANDSCAPE_EXTENDED_SOFTWARE
#error "the build sets LANDSCAPE_EXTENDED_SOFTWARE to 0 (hardware) or 1 (software)"
#endif

namespace landscape {

#if LANDSCAPE_EXTENDED_SOFTWARE
using Extended = SoftwareExtended;
#elif LANDSCAPE_HARDWARE_EXTENDED
using Extended = HardwareExtended;
#else
#error "this target has no 80-bit long double: build with -DLANDSCAPE_EXTENDED=software"
#endif

// Called once at the start of a program, before any arithmetic: puts the
// floating-point units into the modes every result depends on. The software
// backend depends on no mode, but the float and double arithmetic beside it
// does, on x86 too.
inline void prepareExtendedArithmetic() {
#if LANDSCAPE_HARDWARE_EXTENDED
    x87::useUsualModes();
#endif
}

}  // namespace landscape
