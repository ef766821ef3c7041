// The core's time per picture: growing and drawing whole landscapes in
// this process, through the scripted platform, nothing encoded or written.
//
//   landscape-core-timing [ROUNDS (10)] [LEVELS (7)]
//
// Prints the process's first picture (seed 1: what a new process or a
// fresh WebAssembly instance pays, its code and memory still cold), then
// the median and the least time of a picture over ROUNDS rounds of seeds 1
// to 20 (another landscape each time, as growAndDrawSeeds in
// landscape-bench), and a hash of every picture drawn, so that two builds
// are seen to have drawn the same ones.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "program/driver.h"
#include "program/run_state.h"
#include "scripted/scripted_platform.h"

namespace {

using namespace landscape;

constexpr int seedCount = 20;

// FNV-1a over the pixels, picture after picture.
struct PictureHash {
    std::uint64_t value = 14695981039346656037u;
    void add(const GraphicsScreen& graphics) {
        for (const auto pixel : graphics.pixels) {
            value = (value ^ pixel) * 1099511628211u;
        }
    }
};

// One whole run of the program, seed and levels typed; its time in ms.
double timedPicture(int seed, const std::string& levels, PictureHash& hash) {
    ScriptedPlatform platform({std::to_string(seed), levels});
    RunState run(platform);
    const auto start = std::chrono::steady_clock::now();
    runProgram(run);
    const std::chrono::duration<double, std::milli> time = std::chrono::steady_clock::now() - start;
    hash.add(run.graphics);
    return time.count();
}

int wholeArgument(const char* text, int low, int high, const char* name) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high) {
        std::fprintf(stderr, "landscape-core-timing: %s must be a whole number from %d to %d, not '%s'\n", name, low,
                     high, text);
        std::exit(2);
    }
    return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3) {
        std::fprintf(stderr, "usage: landscape-core-timing [ROUNDS (10)] [LEVELS (7)]\n");
        return 2;
    }
    landscape::prepareExtendedArithmetic();
    const int rounds = argc > 1 ? wholeArgument(argv[1], 1, 100000, "ROUNDS") : 10;
    const std::string levels = std::to_string(argc > 2 ? wholeArgument(argv[2], 0, 7, "LEVELS") : 7);

    PictureHash hash;
    const double first = timedPicture(1, levels, hash);
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        for (int seed = 1; seed <= seedCount; ++seed) times.push_back(timedPicture(seed, levels, hash));
    }
    std::sort(times.begin(), times.end());
    std::printf("first picture: %.3f ms (seed 1, %s levels, the process's first)\n", first, levels.c_str());
    std::printf("picture: %.3f ms (median of %zu: seeds 1 to %d, %d rounds)\n", times[times.size() / 2], times.size(),
                seedCount, rounds);
    std::printf("least picture: %.3f ms\n", times.front());
    std::printf("pictures' hash: %016llx\n", static_cast<unsigned long long>(hash.value));
}
