#include "program/driver.h"

#include "program/error_stop.h"
#include "program/graphics_switch.h"
#include "program/program_end.h"
#include "program/run_state.h"
#include "program/seed_prompt.h"
#include "render/traversal.h"
#include "terrain/displacement.h"

namespace landscape {
namespace {

// Leading blanks centre each line on the 80-column screen.
constexpr const char* titleLine = "                             VELMORANTHIQUESCARDIX";
constexpr const char* byLine = "                                       BY";
constexpr const char* authorLine = "                                QUIMBERLANDOVETH";
constexpr const char* creditLine = "                       ALGORITHM FROM PLENTHOVARISCULMEN";

void showTitleScreen(Console& console) {
    for (int i = 0; i < 3; ++i) console.printLineEnd();
    console.printText(titleLine);
    console.printLineEnd();
    console.printText(byLine);
    console.printLineEnd();
    console.printText(authorLine);
    console.printLineEnd();
    console.printLineEnd();
    console.printText(creditLine);
    console.printLineEnd();
    console.printLineEnd();
}

// E = 2^N (1 for N <= 0), summed up the way the size loop does, so that
// N >= 15 overflows; H = E / 2 rounded to even.
void sizeGrid(RunState& run) {
    Integer M = 2;
    for (CountingLoop I(1, run.params.N); I.running(); I.advance()) {
        const Integer power = checkedSubtract(I.value(), 1);
        M = storeInteger(run.faults, powReal(run.faults, 2, power) + Extended(M));
    }
    run.grid.E = checkedSubtract(M, 1);
    run.grid.H = storeInteger(run.faults, divide(run.faults, run.grid.E, 2));
}

// The view is the same for every landscape, so while a person types the
// answers the drawing's landscape-free part is worked out in the run's
// table of projections; Enter then brings the picture sooner.
void prepareWhileTyping(Console& console, GridProjections& projections) {
    console.doWhileWaiting([&projections] {
        NumericFaults faults;
        prepareToDraw(programViewConstants(faults), projections);
    });
}

void growLandscape(RunState& run) {
    LevelParameters& level = run.params.level;
    NumericFaults& faults = run.faults;
    for (CountingLoop L(1, run.params.N); L.running(); L.advance()) {
        level.L = L.value();
        level.R = storeInteger(faults, divide(faults, 10000, powReal(faults, 1.8, level.L)));
        run.console.printText("WORKING ON LEVEL");
        run.console.printNumber(level.L);
        run.console.printLineEnd();
        faults.check();
        level.S = storeInteger(faults, divide(faults, run.grid.E, powReal(faults, 2, level.L)));
        level.D = checkedMultiply(2, level.S);
        growLevel(run.grid, run.random, faults, level);
    }
}

// A key ends the wait. The break key ends it too, even with no other key
// waiting: on the picture it is the way out.
void waitForKey(RunState& run) {
    Console& console = run.console;
    while (console.pollKey().empty()) {
        console.actOnBreakRequest();
        console.waitForInput();
    }
}

void runSequence(RunState& run) {
    Console& console = run.console;
    console.clearScreen();
    showTitleScreen(console);
    // The title's pause counted to 1500 and read no clock: it is over
    // before a screen could show it, so there is nothing to wait for.
    prepareWhileTyping(console, run.projections);
    seedRandom(console, run.faults, run.random);
    console.printLineEnd();
    run.params.N = storeInteger(run.faults, console.promptNumber("NUMBER OF LEVELS"));
    console.doWhileWaiting(nullptr);
    sizeGrid(run);
    run.params.view = programViewConstants(run.faults);
    growLandscape(run);
    enterGraphicsScreen(console, run.graphics);
    DrawingContext drawing{run.graphics, run.faults, run.params.view, &run.projections};
    renderLandscape(run.grid, drawing);
    console.present();  // the picture is complete
    waitForKey(run);
}

// The end of the sequence, before the display is given back. A failed check
// and the break key unwind from deep inside a step, and end here.
ProgramEnd runUntilEnd(RunState& run) {
    try {
        runSequence(run);
        return ProgramEnd::of(ProgramEnd::Kind::Normal);
    } catch (const FailedCheck& failed) {
        return stopWithError(run, failed.number);
    } catch (const BreakActedOn&) {
        return ProgramEnd::of(ProgramEnd::Kind::Break);
    }
}

}  // namespace

ProgramEnd runProgram(RunState& run) { return endProgram(run, runUntilEnd(run)); }

}  // namespace landscape
