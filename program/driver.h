#pragma once
// The program's one sequence, from the title screen to the final key.

#include "numbers/numeric.h"
#include "program/program_end.h"
#include "render/view.h"  // programViewConstants, which the driver sets

namespace landscape {

class RunState;

// Runs the whole program once on `run` (a fresh run state) and tells how it
// ended. Every end, error stops and breaks included, comes back here; the
// display has been given back through Platform::restoreStartMode by then.
ProgramEnd runProgram(RunState& run);

}  // namespace landscape
