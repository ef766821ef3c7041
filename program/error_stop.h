#pragma once
// The error stop: the numbered stop line a failed check writes.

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

}  // namespace landscape
