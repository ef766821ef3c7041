// The batch tool's text outputs, from the grown grid to their bytes (seed 1,
// 7 levels): what --heights and --mesh add to a run. The text goes through
// the tool's 64 KB buffer, each chunk taken and dropped.
#include <benchmark/benchmark.h>

#include <string_view>

#include "formats/mesh.h"
#include "formats/text_outputs.h"
#include "program/driver.h"
#include "program/run_state.h"
#include "scripted/scripted_platform.h"

namespace {

using namespace landscape;

const HeightGrid& landscapeGrid() {
    static const HeightGrid grid = [] {
        ScriptedPlatform platform({"1", "7"});
        RunState run(platform);
        runProgram(run);
        return run.grid;
    }();
    return grid;
}

auto drainInto(std::size_t& bytes) {
    return [&bytes](std::string_view chunk) {
        benchmark::DoNotOptimize(chunk.data());
        bytes += chunk.size();
    };
}

void BM_HeightsText(benchmark::State& state) {
    const HeightGrid& grid = landscapeGrid();
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        TextBuffer out(drainInto(bytes));
        writeHeights(grid, out);
        out.flush();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_HeightsText)->Unit(benchmark::kMicrosecond);

void BM_MeshText(benchmark::State& state) {
    const HeightGrid& grid = landscapeGrid();
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        TextBuffer out(drainInto(bytes));
        writeObj(buildMesh(grid), out);
        out.flush();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MeshText)->Unit(benchmark::kMicrosecond);

}  // namespace
