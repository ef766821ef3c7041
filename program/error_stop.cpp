/*
 * Turns a failed check into a printed stop line and an ErrorStop record; every end, normal or not,
 * then passes through endProgram.
 */
#include "program/error_stop.h"

#include "numbers/format_number.h"
#include "program/run_state.h"

namespace landscape {

ProgramEnd stopWithError(RunState& run, ErrorNumber number) {
    if (const auto pending = run.faults.take()) number = *pending;
    Console& console = run.console;
    console.printLineEnd();
    const std::string line = "Error" + formatNumber(static_cast<int>(number)) + " at pgm-ctr:" +
                             formatNumber(stopLocation);
    console.writeText(line);
    ProgramEnd end = ProgramEnd::of(ProgramEnd::Kind::ErrorStop);
    end.errorNumber = static_cast<int>(number);
    // The stored line loses trailing blanks: "Error 6  at pgm-ctr: 0 " ends at the 0.
    end.stopLine = line.substr(0, line.find_last_not_of(' ') + 1);
    return end;
}

ProgramEnd endProgram(RunState& run, ProgramEnd end) {
    end.pictureShown = run.graphics.showing;
    // Precedes restoreStartMode, which is handed the console's screens.
    if (!end.pictureShown) run.console.screen.cursorVisible = true;
    run.platform.restoreStartMode(run.console.screens());
    return end;
}

}  // namespace landscape
