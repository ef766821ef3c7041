#include "program/program_end.h"

#include "program/run_state.h"

namespace landscape {

ProgramEnd endProgram(RunState& run, ProgramEnd end) {
    end.pictureShown = run.graphics.showing;
    if (!end.pictureShown) run.console.showCursor(true);
    run.platform.restoreStartMode(run.console.screens());
    return end;
}

}  // namespace landscape
