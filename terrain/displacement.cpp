#include "terrain/displacement.h"

#include "control/run_state.h"

namespace landscape {
namespace {

// A counting loop over a Real: for v = first while v <= last (v >= last for
// a negative step) step `step`. Limit and step are taken once, on entry.
class RealLoop {
public:
    RealLoop(NumericFaults& faults, Extended first, Extended last, Extended step)
        : faults_(faults), value_(store(first)), last_(store(last)), step_(store(step)) {}
    bool running() const {
        return step_ < 0 ? Extended(value_) >= Extended(last_) : Extended(value_) <= Extended(last_);
    }
    void advance() { value_ = store(Extended(step_) + Extended(value_)); }
    Real value() const { return value_; }

private:
    Real store(Extended x) { return storeReal(faults_, x); }
    NumericFaults& faults_;
    Real value_, last_, step_;
};

Integer gridCoordinate(RunState& run, Extended v) { return toInteger(run.faults, v); }

// The midpoint (x, y) of an edge whose ends have heights h1 (read first)
// and h2: their mean plus R/2 times the next random value, less R/4, rounded
// only at the end.
void storeMidpoint(RunState& run, Extended x, Extended y, Integer h1, Integer h2) {
    NumericFaults& faults = run.faults;
    const Integer sum = checkedAdd(h2, h1);
    const Extended R = run.params.R;
    const Extended offset = divide(faults, R, 2) * run.random.nextRandom();
    const Extended height = (divide(faults, sum, 2) + offset) - divide(faults, R, 4);
    const Integer V = toInteger(faults, height);
    run.grid.storeHeight(gridCoordinate(run, x), gridCoordinate(run, y), V);
    faults.check();
}

Integer heightAt(RunState& run, Extended x, Extended y) {
    return run.grid.readHeight(gridCoordinate(run, x), gridCoordinate(run, y));
}

// Midpoints of the edges along the rows, row by row, left to right.
void displaceRows(RunState& run, Integer E, Integer S, Real D) {
    for (RealLoop y(run.faults, 0, checkedSubtract(E, 1), D); y.running(); y.advance()) {
        for (RealLoop x(run.faults, Extended(y.value()) + S, E, D); x.running(); x.advance()) {
            const Extended X = x.value(), Y = y.value();
            const Integer h1 = heightAt(run, X - S, Y);
            const Integer h2 = heightAt(run, X + S, Y);
            storeMidpoint(run, X, Y, h1, h2);
        }
    }
}

// Midpoints of the edges along the columns, from the right-hand column in.
void displaceColumns(RunState& run, Integer E, Integer S, Real D) {
    for (RealLoop x(run.faults, E, 1, -Extended(D)); x.running(); x.advance()) {
        for (RealLoop y(run.faults, S, x.value(), D); y.running(); y.advance()) {
            const Extended X = x.value(), Y = y.value();
            const Integer h1 = heightAt(run, X, Y + S);
            const Integer h2 = heightAt(run, X, Y - S);
            storeMidpoint(run, X, Y, h1, h2);
        }
    }
}

// Midpoints of the diagonal edges (X - Y constant), diagonal by diagonal.
void displaceDiagonals(RunState& run, Integer E, Integer S, Real D) {
    for (RealLoop q(run.faults, 0, checkedSubtract(E, 1), D); q.running(); q.advance()) {
        const Extended Q = q.value();
        for (RealLoop t(run.faults, S, Extended(E) - Q, D); t.running(); t.advance()) {
            const Extended T = t.value();
            const Integer h1 = heightAt(run, (Q + T) - S, T - S);
            const Integer h2 = heightAt(run, (Q + T) + S, T + S);
            storeMidpoint(run, Q + T, T, h1, h2);
        }
    }
}

}  // namespace

void growLevel(RunState& run) {
    const Integer E = run.grid.E;
    const Integer S = run.params.S;
    const Real D = run.params.D;
    displaceRows(run, E, S, D);
    displaceColumns(run, E, S, D);
    displaceDiagonals(run, E, S, D);
}

}  // namespace landscape
