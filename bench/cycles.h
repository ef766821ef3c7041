#pragma once
// Benchmarks report processor cycles as well as time, so that figures from
// machines of different clock rates compare. The clock rate is measured, not
// read: a chain of dependent integer additions takes one cycle per addition
// on every processor this program runs on, so timing a long chain gives the
// cycles per second of the core the benchmark runs on, at the clock it runs
// at just then (a time-stamp counter ticks at a fixed reference rate, which
// turbo and power saving leave behind, and exists only on x86).

#include <benchmark/benchmark.h>

namespace landscape::bench {

// The measured cycles per second (measured once, on first use).
double cyclesPerSecond();

// Started right before a benchmark's loop; afterwards adds the counter
// "cycles": processor cycles per iteration, from the process's CPU time
// and the measured clock rate.
class CycleCount {
public:
    CycleCount();
    void report(benchmark::State& state) const;

private:
    double startSeconds_;
};

}  // namespace landscape::bench
