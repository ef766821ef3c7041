#pragma once
// Everything one run of the program holds from its start to its end. The
// driver owns it and hands each step only the parts it uses.

#include "console/console.h"
#include "numbers/numeric.h"
#include "render/view.h"
#include "screens/graphics_screen.h"
#include "screens/platform.h"
#include "terrain/displacement.h"
#include "terrain/height_grid.h"
#include "terrain/random.h"

namespace landscape {

// The driver's run-wide values and the current level's parameters. The grid
// side E and fold row H live in the grid.
struct RunParameters {
    Integer N = 0;          // level count, as typed
    ViewConstants view;     // PI, A1, A2
    LevelParameters level;  // L, R, S, D of the level being grown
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
};

}  // namespace landscape
