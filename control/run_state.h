#pragma once
// Everything one run of the program holds, from the first prompt to the end.

#include "control/console.h"
#include "control/numeric.h"
#include "control/platform.h"
#include "render/drawing_state.h"
#include "render/graphics_screen.h"
#include "terrain/height_grid.h"
#include "terrain/random.h"

namespace landscape {

// The driver's run-wide values and the current level's parameters. The grid
// side E and fold row H live in the grid.
struct RunParameters {
    Integer N = 0;                  // level count, as typed
    Real PI = 0, A1 = 0, A2 = 0;    // view constants
    Integer L = 0;                  // current level
    Integer R = 0;                  // roughness of the level
    Integer S = 0;                  // half step of the level
    Real D = 0;                     // step of the level
};

struct RunState {
    explicit RunState(Platform& p) : platform(p), console(p, graphics) {}
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

    Platform& platform;
    NumericFaults faults;
    GraphicsScreen graphics;
    Console console;
    HeightGrid grid;
    RandomSource random;
    RunParameters params;
    DrawingState drawing;
};

}  // namespace landscape
