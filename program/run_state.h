#pragma once
// Everything one run of the program holds from its start to its end. The
// driver owns it and hands each step only the parts it uses.

#include <memory>

#include "console/console.h"
#include "numbers/numeric.h"
#include "render/built/built_projections.h"
#include "render/grid_projections.h"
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

class RunState {
public:
    // A run with a table of projections of its own (a process that runs the
    // program once), which starts with what the build worked out.
    explicit RunState(Platform& p) : RunState(p, nullptr) {}
    // A run that prepares and draws with `projections`, which its owner keeps
    // from run to run (the web session, a benchmark): what one drawing works
    // out, the next finds.
    RunState(Platform& p, GridProjections& projections) : RunState(p, &projections) {}
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

    Platform& platform;
    NumericFaults faults;
    GraphicsScreen graphics;
    Console console;
    HeightGrid grid;
    RandomSource random;
    RunParameters params;

private:
    RunState(Platform& p, GridProjections* kept)
        : platform(p), console(p, graphics), own_(kept ? nullptr : builtTable()), projections(kept ? *kept : *own_) {}

    static std::unique_ptr<GridProjections> builtTable() {
        auto table = std::make_unique<GridProjections>();
        takeBuiltProjections(*table);
        return table;
    }

    // The run's own table, when its owner keeps none; apart from the run's
    // other state, which the drawing reads beside it.
    std::unique_ptr<GridProjections> own_;

public:
    GridProjections& projections;  // the run's own or its owner's
};

}  // namespace landscape
