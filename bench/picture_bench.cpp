// How long the picture encodings take and how many bytes they write, on the
// real landscape (seed 1, 7 levels).

#include <benchmark/benchmark.h>

#include "bench/cycles.h"
#include "image/png_image.h"
#include "program/driver.h"
#include "program/run_state.h"
#include "scripted/scripted_platform.h"
#include "terminal/graphics_view.h"
#include "terminal/pictures/picture_characters.h"
#include "terminal/pictures/picture_kitty.h"
#include "terminal/pictures/picture_sixel.h"

namespace {

using namespace landscape;
using namespace landscape::terminal;

// The static is filled on the first call and shared after that. Its callers fetch it before their
// timed loops, so growing and drawing the landscape is not counted, whichever benchmark runs
// first.
const GraphicsScreen& landscapePicture() {
    static const GraphicsScreen picture = [] {
        ScriptedPlatform platform({"1", "7"});
        RunState run(platform);
        runProgram(run);
        return run.graphics;
    }();
    return picture;
}

// A 1280 x 960 window of 10 x 20 pixel cells.
constexpr TerminalSize largeWindow{128, 48, 1280, 960};

void reportBytes(benchmark::State& state, const std::string& bytes) {
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_SixelLargeWindow(benchmark::State& state) {
    const GraphicsScreen& picture = landscapePicture();
    std::string out;
    for (auto _ : state) {
        out = sixelShowPicture(picture, largeWindow);
        benchmark::DoNotOptimize(out.data());
    }
    // Worked out after the loop, outside the timed part; width and height let the byte count be
    // set against the picture's size.
    const PixelArea area = sixelPictureArea(largeWindow);
    state.counters["width"] = area.width;
    state.counters["height"] = area.height;
    reportBytes(state, out);
}
BENCHMARK(BM_SixelLargeWindow)->Unit(benchmark::kMicrosecond);

void BM_Kitty(benchmark::State& state) {
    const GraphicsScreen& picture = landscapePicture();
    std::string out;
    for (auto _ : state) {
        out = kittyShowPicture(picture, largeWindow);
        benchmark::DoNotOptimize(out.data());
    }
    // A separate encoding at the default scale 1, made once after the loop so that it adds nothing
    // to the time. Its size stands beside the byte count of the whole kitty output.
    state.counters["png_bytes"] = static_cast<double>(encodePng(picture).size());
    reportBytes(state, out);
}
BENCHMARK(BM_Kitty)->Unit(benchmark::kMicrosecond);

void BM_Characters(benchmark::State& state) {
    const GraphicsScreen& picture = landscapePicture();
    const auto set = static_cast<CharacterSet>(state.range(0));
    const TerminalSize window{static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), 0, 0};
    std::string out;
    for (auto _ : state) {
        out = charactersShowPicture(picture, window, CharacterStyle{set, ColourDepth::Palette});
        benchmark::DoNotOptimize(out.data());
    }
    reportBytes(state, out);
}
BENCHMARK(BM_Characters)
    ->ArgNames({"set", "columns", "rows"})
    ->Args({static_cast<int>(CharacterSet::Braille), 200, 60})
    ->Args({static_cast<int>(CharacterSet::HalfBlocks), 200, 60})
    ->Args({static_cast<int>(CharacterSet::Braille), 300, 90})
    ->Args({static_cast<int>(CharacterSet::Braille), 80, 24})
    ->Unit(benchmark::kMicrosecond);

// --png with --scale K: each row is repeated, 1.2K times on average.
void BM_PngScale(benchmark::State& state) {
    const GraphicsScreen& picture = landscapePicture();
    std::vector<std::uint8_t> png;
    for (auto _ : state) {
        png = encodePng(picture, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["bytes"] = static_cast<double>(png.size());
}
// Scale 1 encodes the 320 x 200 screen with unfiltered rows; 2, 4 and 8 give 640 x 480, 1280 x 960
// and 2560 x 1920 with the Up filter. The step from 1 to 2 therefore changes the filter as well as
// the size. Arguments must stay within 1 to 8, or encodePng throws.
BENCHMARK(BM_PngScale)->ArgName("scale")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

// The interactive program's work from the Enter at the level prompt to the
// picture's bytes: grow, draw, and paint the alternate screen (seed 1, 7
// levels, the large window), with one table of projections kept from run to
// run and filled by a run before the timing starts, so that each drawing
// finds what the one before worked out.
// bench/tools/picture_latency.py measures the same on a real
// pseudo-terminal, the writing included.
void BM_EnterToPicture(benchmark::State& state) {
    const auto method = static_cast<PictureMethod>(state.range(0));
    GridProjections projections;
    {
        ScriptedPlatform platform({"1", "7"});
        RunState run(platform, projections);
        runProgram(run);
    }
    std::string out;
    const bench::CycleCount cycles;
    for (auto _ : state) {
        ScriptedPlatform platform({"1", "7"});
        RunState run(platform, projections);
        runProgram(run);
        GraphicsView view(makePictureRenderer(method, PictureLimits{}, CharacterStyle{}));
        out.clear();
        view.paint(run.graphics, largeWindow, out);
        benchmark::DoNotOptimize(out.data());
    }
    reportBytes(state, out);
    cycles.report(state);
}
BENCHMARK(BM_EnterToPicture)
    ->ArgName("method")
    ->Arg(static_cast<int>(PictureMethod::Characters))
    ->Arg(static_cast<int>(PictureMethod::Sixel))
    ->Arg(static_cast<int>(PictureMethod::Kitty))
    ->Unit(benchmark::kMillisecond);

}  // namespace
