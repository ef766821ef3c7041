#include "bench/cycles.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>

namespace landscape::bench {
namespace {

// Seconds of the process's CPU time: a benchmark's own work, even where it
// runs on threads of its own.
double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Eight dependent additions a round; the empty assembly statement after
// each keeps the compiler from folding the chain into a multiplication and
// costs nothing itself. The loop's own counting runs beside the chain.
double secondsForAdditions(std::uint64_t rounds) {
    std::uint64_t sum = 0, step = 1;
    benchmark::DoNotOptimize(step);
    const double start = processSeconds();
    for (std::uint64_t i = 0; i < rounds; ++i) {
        for (int k = 0; k < 8; ++k) {
            sum += step;
            asm volatile("" : "+r"(sum));
        }
    }
    const double seconds = processSeconds() - start;
    benchmark::DoNotOptimize(sum);
    return seconds;
}

double measureCyclesPerSecond() {
    constexpr std::uint64_t rounds = 4'000'000;  // 32 M additions, about 10 ms
    secondsForAdditions(rounds);                 // the clock rises to its working rate
    double fastest = secondsForAdditions(rounds);
    for (int i = 0; i < 4; ++i) fastest = std::min(fastest, secondsForAdditions(rounds));
    return 8.0 * static_cast<double>(rounds) / fastest;
}

}  // namespace

double cyclesPerSecond() {
    static const double rate = measureCyclesPerSecond();
    return rate;
}

CycleCount::CycleCount() : startSeconds_((cyclesPerSecond(), processSeconds())) {}

void CycleCount::report(benchmark::State& state) const {
    const double seconds = processSeconds() - startSeconds_;
    state.counters["cycles"] = seconds * cyclesPerSecond() / static_cast<double>(state.iterations());
}

}  // namespace landscape::bench
