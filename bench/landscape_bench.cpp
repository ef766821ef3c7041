// Growing and drawing whole landscapes in-process, and the line drawing on
// its own.
#include <benchmark/benchmark.h>

#include <ctime>
#include <utility>
#include <vector>

#include "bench/cycles.h"
#include "program/driver.h"
#include "program/run_state.h"
#include "render/line_drawing.h"
#include "render/traversal.h"
#include "screens/graphics_screen.h"
#include "scripted/scripted_platform.h"

namespace {

using namespace landscape;

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// One run of the program on seed 1 with these levels and that table.
void runSeedOne(const std::string& levels, GridProjections& projections) {
    ScriptedPlatform platform({"1", levels});
    RunState run(platform, projections);
    runProgram(run);
}

// The same landscape again and again, with one table of projections kept
// from run to run (render/grid_projections.h), filled by a run before the
// timing starts: each drawing finds every projection of its land kept by
// the one before.
void growAndDraw(benchmark::State& state) {
    const std::string levels = std::to_string(state.range(0));
    GridProjections projections;
    runSeedOne(levels, projections);
    const bench::CycleCount cycles;
    for (auto _ : state) {
        ScriptedPlatform platform({"1", levels});
        RunState run(platform, projections);
        benchmark::DoNotOptimize(runProgram(run));
        benchmark::DoNotOptimize(run.graphics.pixels.data());
    }
    cycles.report(state);
}
BENCHMARK(growAndDraw)->Arg(0)->Arg(5)->Arg(7)->Unit(benchmark::kMillisecond);

// Another landscape each time (seeds 1 to 8 in turn), the table kept from
// run to run and prepared before the timing starts: only the turned
// positions and the sea's projections carry over, as when a session draws
// landscape after landscape.
void growAndDrawSeeds(benchmark::State& state) {
    const std::string levels = std::to_string(state.range(0));
    GridProjections projections;
    NumericFaults faults;
    prepareToDraw(programViewConstants(faults), projections);
    int seed = 0;
    const bench::CycleCount cycles;
    for (auto _ : state) {
        ScriptedPlatform platform({std::to_string(seed % 8 + 1), levels});
        ++seed;
        RunState run(platform, projections);
        benchmark::DoNotOptimize(runProgram(run));
        benchmark::DoNotOptimize(run.graphics.pixels.data());
    }
    cycles.report(state);
}
BENCHMARK(growAndDrawSeeds)->Arg(7)->Unit(benchmark::kMillisecond);

// The first landscape a run draws with a table of its own, as a new
// process (the batch tool) draws it: nothing kept from an earlier drawing.
void growAndDrawFirst(benchmark::State& state) {
    const std::string levels = std::to_string(state.range(0));
    const bench::CycleCount cycles;
    for (auto _ : state) {
        ScriptedPlatform platform({"1", levels});
        RunState run(platform);
        benchmark::DoNotOptimize(runProgram(run));
        benchmark::DoNotOptimize(run.graphics.pixels.data());
    }
    cycles.report(state);
}
BENCHMARK(growAndDrawFirst)->Arg(7)->Unit(benchmark::kMillisecond);

// The same after the work the interactive program does while the seed is
// typed (prepareToDraw into the run's own table, not timed; where the build
// worked out the turned grid, the table holds it already and the
// preparation finds little to do): what Enter at the level prompt starts in
// a new process. Timed by the thread's own CPU clock.
void growAndDrawPrepared(benchmark::State& state) {
    const std::string levels = std::to_string(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        NumericFaults faults;
        ScriptedPlatform platform({"1", levels});
        RunState run(platform);
        prepareToDraw(programViewConstants(faults), run.projections);
        const double start = threadSeconds();
        benchmark::DoNotOptimize(runProgram(run));
        const double runSeconds = threadSeconds() - start;
        benchmark::DoNotOptimize(run.graphics.pixels.data());
        state.SetIterationTime(runSeconds);
        seconds += runSeconds;
    }
    state.counters["cycles"] = seconds * bench::cyclesPerSecond() / static_cast<double>(state.iterations());
}
BENCHMARK(growAndDrawPrepared)->Arg(7)->Unit(benchmark::kMillisecond)->UseManualTime();

// The strokes of the seed 1, N = 7 picture, in drawing order, as the walk
// over the grid hands them to be drawn.
std::vector<Stroke> strokesOfSeedOne() {
    ScriptedPlatform platform({"1", "7"});
    RunState run(platform);
    runProgram(run);
    NumericFaults faults;
    const View view = makeView(run.params.view, faults);
    std::vector<Stroke> strokes;
    GridProjections projections;
    GridWalk walk(run.grid, view, projections, faults, [&](const Stroke& stroke) { strokes.push_back(stroke); });
    walk.walkAllFamilies();
    return strokes;
}

// The line drawing of the picture alone: the segments as the strokes give
// them, flipped, drawn through the general way (Real and Extended ends).
struct Segment {
    Real x1, y1;
    Extended x2, y2;
    Integer colour;
};

std::vector<Segment> segmentsOfSeedOne() {
    std::vector<Segment> segments;
    NumericFaults faults;
    for (const Stroke& s : strokesOfSeedOne()) {
        segments.push_back(
            {s.LX, toReal(faults, Extended(40) - Extended(s.LY)), Extended(s.PX), Extended(40) - Extended(s.PY), s.C});
    }
    return segments;
}

void drawLineAlone(benchmark::State& state) {
    const auto segments = segmentsOfSeedOne();
    GraphicsScreen screen;
    screen.showing = true;
    NumericFaults faults;
    for (auto _ : state) {
        for (const Segment& s : segments) drawLine(screen, faults, s.x1, s.y1, s.x2, s.y2, s.colour);
        benchmark::DoNotOptimize(screen.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(segments.size()));
    state.counters["segments"] = static_cast<double>(segments.size());
}
BENCHMARK(drawLineAlone)->Unit(benchmark::kMicrosecond);

// The same segments through the overload for whole-number ends, which the
// drawing takes for every segment whose ends are small whole numbers.
void drawWholeLineAlone(benchmark::State& state) {
    std::vector<std::pair<PixelPoint, PixelPoint>> ends;
    std::vector<Integer> colours;
    for (const Stroke& s : strokesOfSeedOne()) {
        ends.push_back({{Integer(s.LX), Integer(40 - s.LY)}, {Integer(s.PX), Integer(40 - s.PY)}});
        colours.push_back(s.C);
    }
    GraphicsScreen screen;
    screen.showing = true;
    NumericFaults faults;
    for (auto _ : state) {
        for (std::size_t i = 0; i < ends.size(); ++i)
            drawLine(screen, faults, ends[i].first, ends[i].second, colours[i]);
        benchmark::DoNotOptimize(screen.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ends.size()));
}
BENCHMARK(drawWholeLineAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

// The projection alone: every point of the seed 1, N = 7 grid, as the walk
// gives them to it (land at its height, sea on height 0).
void projectGridPoints(benchmark::State& state) {
    ScriptedPlatform platform({"1", "7"});
    RunState run(platform);
    runProgram(run);
    NumericFaults faults;
    const View view = makeView(run.params.view, faults);
    std::vector<LandscapePoint> points;
    const GridPositions positions(run.grid.E);
    for (Integer X = 0; X <= run.grid.E; ++X) {
        for (Integer Y = 0; Y <= X; ++Y) {
            const LandscapePosition position = positions.at(faults, X, Y);
            const Integer V = run.grid.readHeight(X, Y);
            points.push_back({position.XV, position.YV, Real(V < 0 ? 0 : V)});
        }
    }
    const bench::CycleCount cycles;
    for (auto _ : state) {
        for (const LandscapePoint& point : points) benchmark::DoNotOptimize(projectPoint(view, point, faults));
    }
    cycles.report(state);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
    state.counters["points"] = static_cast<double>(points.size());
}
BENCHMARK(projectGridPoints)->Unit(benchmark::kMicrosecond);
