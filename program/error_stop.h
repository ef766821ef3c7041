#pragma once
// The ends of the program: the numbered stop line, and the end itself.

#include "numbers/errors.h"
#include "program/program_end.h"

namespace landscape {

class RunState;

// The location printed on the stop line. The program has no code offsets to
// show, so every stop names location 0.
inline constexpr int stopLocation = 0;

// Writes "Error n  at pgm-ctr: 0 " on a fresh row (a pending floating-point
// fault's number takes precedence over `number`) and tells the end it makes.
ProgramEnd stopWithError(RunState& run, ErrorNumber number);

// Gives the display back in its start mode; `end` comes back completed
// with whether the picture was showing.
ProgramEnd endProgram(RunState& run, ProgramEnd end);

}  // namespace landscape
