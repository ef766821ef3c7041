// Extended's operations one by one, on operands of the two kinds a drawing
// meets: Reals entering an expression (24 significant bits) and full 64-bit
// results (quotients, sines). The build's backend is measured: compare a
// hardware and a software build side by side (bench/tools/side_by_side.py).
#include <benchmark/benchmark.h>

#include <array>
#include <random>

#include "numbers/numeric.h"

namespace {

using namespace landscape;

constexpr int operandCount = 1024;
using Operands = std::array<Extended, operandCount>;

// Reals as the view makes them: scaled coordinates and heights.
const Operands& reals() {
    static const Operands values = [] {
        Operands v;
        std::mt19937 random(1);
        std::uniform_real_distribution<float> coordinate(-300, 300);
        for (Extended& x : v) x = Extended(coordinate(random));
        return v;
    }();
    return values;
}

// Full-width values of the same size.
const Operands& wide() {
    static const Operands values = [] {
        Operands v;
        const Operands& r = reals();
        for (int i = 0; i < operandCount; ++i) v[i] = Extended::quotient(r[i], Extended(3.1416));
        return v;
    }();
    return values;
}

template <class Operation>
void eachPair(benchmark::State& state, const Operands& a, const Operands& b, Operation operation) {
    for (auto _ : state) {
        for (int i = 0; i < operandCount; ++i) benchmark::DoNotOptimize(operation(a[i], b[(i + 1) % operandCount]));
    }
    state.SetItemsProcessed(state.iterations() * operandCount);
}

void productOfReals(benchmark::State& state) { eachPair(state, reals(), reals(), std::multiplies<>()); }
void productOfWide(benchmark::State& state) { eachPair(state, wide(), reals(), std::multiplies<>()); }
void sumOfReals(benchmark::State& state) { eachPair(state, reals(), reals(), std::plus<>()); }
void sumOfWide(benchmark::State& state) { eachPair(state, wide(), wide(), std::plus<>()); }
void differenceOfWide(benchmark::State& state) { eachPair(state, wide(), wide(), std::minus<>()); }
void quotient(benchmark::State& state) {
    eachPair(state, reals(), reals(), [](Extended a, Extended b) { return Extended::quotient(a, b); });
}
void comparison(benchmark::State& state) { eachPair(state, wide(), reals(), std::less<>()); }
void squareRoot(benchmark::State& state) {
    eachPair(state, wide(), wide(), [](Extended a, Extended) { return a.magnitude().squareRoot(); });
}
void floorOfWide(benchmark::State& state) {
    eachPair(state, wide(), wide(), [](Extended a, Extended) { return a.floor(); });
}
void realEntering(benchmark::State& state) {
    std::array<Real, operandCount> values;
    for (int i = 0; i < operandCount; ++i) values[i] = reals()[i].toFloat();
    for (auto _ : state) {
        for (Real r : values) benchmark::DoNotOptimize(Extended(r));
    }
    state.SetItemsProcessed(state.iterations() * operandCount);
}
void realStored(benchmark::State& state) {
    eachPair(state, wide(), wide(), [](Extended a, Extended) { return a.toFloat(); });
}
void sine(benchmark::State& state) {
    NumericFaults faults;
    eachPair(state, wide(), wide(), [&](Extended a, Extended) { return sinReal(faults, a); });
}
void arctangent(benchmark::State& state) {
    eachPair(state, wide(), wide(), [](Extended a, Extended) { return atanReal(a); });
}

BENCHMARK(productOfReals);
BENCHMARK(productOfWide);
BENCHMARK(sumOfReals);
BENCHMARK(sumOfWide);
BENCHMARK(differenceOfWide);
BENCHMARK(quotient);
BENCHMARK(comparison);
BENCHMARK(squareRoot);
BENCHMARK(floorOfWide);
BENCHMARK(realEntering);
BENCHMARK(realStored);
BENCHMARK(sine);
BENCHMARK(arctangent);

}  // namespace
