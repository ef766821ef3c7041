// Growing and drawing whole landscapes in-process, and the line drawing on
// its own.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "app/render_tool/scripted_platform.h"
#include "program/driver.h"
#include "program/run_state.h"
#include "render/line_drawing.h"
#include "render/sea.h"
#include "render/view.h"
#include "screens/graphics_screen.h"

namespace {

using namespace landscape;

void growAndDraw(benchmark::State& state) {
    const std::string levels = std::to_string(state.range(0));
    for (auto _ : state) {
        ScriptedPlatform platform({"1", levels});
        RunState run(platform);
        benchmark::DoNotOptimize(runProgram(run));
        benchmark::DoNotOptimize(run.graphics.pixels.data());
    }
}
BENCHMARK(growAndDraw)->Arg(0)->Arg(5)->Arg(7)->Unit(benchmark::kMillisecond);

// The segments of the seed 1, N = 7 picture, in drawing order: the grid is
// walked as the drawing walks it, and each vertex's segment is read off the
// pen before and after it moves.
struct Segment {
    Real x1, y1, x2, y2;
    Integer colour;
};

class SegmentRecorder {
public:
    explicit SegmentRecorder(RunState& run) : run_(run), context_(run.drawingContext()) {}

    void plot(Integer X, Integer Y) {
        DrawingState& d = run_.drawing;
        const Integer E = run_.grid.E;
        d.ZV = run_.grid.readHeight(X, Y);
        d.XV = toReal(run_.faults, divide(run_.faults, Y, E) * Extended(10000));
        d.YV = toReal(run_.faults, divide(run_.faults, X, E) * Extended(10000) - divide(run_.faults, d.XV, 2));
        const bool starts = d.startsPolyline();
        const Real fromX = d.LX, fromY = d.LY;
        const Integer colourBefore = d.C;
        clipToSea(context_);
        if (!starts && (d.LX != fromX || d.LY != fromY)) add(fromX, fromY, d.LX, d.LY, colourBefore);
        const Real pieceX = d.LX, pieceY = d.LY;
        drawPoint(context_);
        add(starts ? d.LX : pieceX, starts ? d.LY : pieceY, d.LX, d.LY, d.C);
    }
    std::vector<Segment> segments;

private:
    void add(Real x1, Real y1, Real x2, Real y2, Integer colour) {
        segments.push_back({x1, 40 - y1, x2, 40 - y2, colour});
    }
    RunState& run_;
    DrawingContext context_;
};

std::vector<Segment> segmentsOfSeedOne() {
    ScriptedPlatform platform({"1", "7"});
    RunState run(platform);
    runProgram(run);
    SegmentRecorder recorder(run);
    const Integer E = run.grid.E;
    for (Integer X = 0; X <= E; ++X) {
        run.drawing.P = newPolyline;
        for (Integer Y = 0; Y <= X; ++Y) recorder.plot(X, Y);
    }
    for (Integer Y = 0; Y <= E; ++Y) {
        run.drawing.P = newPolyline;
        for (Integer X = Y; X <= E; ++X) recorder.plot(X, Y);
    }
    for (Integer I = 0; I <= E; ++I) {
        run.drawing.P = newPolyline;
        for (Integer J = 0; J <= E - I; ++J) recorder.plot(static_cast<Integer>(J + I), J);
    }
    return recorder.segments;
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
    for (const Segment& s : segmentsOfSeedOne()) {
        ends.push_back({{Integer(s.x1), Integer(s.y1)}, {Integer(s.x2), Integer(s.y2)}});
        colours.push_back(s.colour);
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
