#include "terrain/displacement.h"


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

// What one pass works on: the grid, the random source, the faults, and the
// level's parameters.
struct Pass {
    HeightGrid& grid;
    RandomSource& random;
    NumericFaults& faults;
    const LevelParameters& level;

    Integer gridCoordinate(Extended v) { return toInteger(faults, v); }
};

// The midpoint (x, y) of an edge whose ends have heights h1 (read first)
// and h2: their mean plus R/2 times the next random value, less R/4, rounded
// only at the end.
// An Integer divided by 2 or 4 is exact in Extended, and so is its product
// with 0.5 or 0.25: the same bits without the divisions.
Integer midpointHeight(Pass& pass, Integer h1, Integer h2) {
    const Integer sum = checkedAdd(h2, h1);
    const Extended R = pass.level.R;
    const Extended half = 0.5, quarter = 0.25;
    const Extended offset = R * half * pass.random.nextRandom();
    const Extended height = (Extended(sum) * half + offset) - R * quarter;
    return toInteger(pass.faults, height);
}

void storeMidpoint(Pass& pass, Extended x, Extended y, Integer h1, Integer h2) {
    const Integer V = midpointHeight(pass, h1, h2);
    pass.grid.storeHeight(pass.gridCoordinate(x), pass.gridCoordinate(y), V);
    pass.faults.check();
}

Integer heightAt(Pass& pass, Extended x, Extended y) {
    return pass.grid.readHeight(pass.gridCoordinate(x), pass.gridCoordinate(y));
}

// Midpoints of the edges along the rows, row by row, left to right.
void displaceRows(Pass& pass, Integer E, Integer S, Real D) {
    for (RealLoop y(pass.faults, 0, checkedSubtract(E, 1), D); y.running(); y.advance()) {
        for (RealLoop x(pass.faults, Extended(y.value()) + S, E, D); x.running(); x.advance()) {
            const Extended X = x.value(), Y = y.value();
            const Integer h1 = heightAt(pass, X - S, Y);
            const Integer h2 = heightAt(pass, X + S, Y);
            storeMidpoint(pass, X, Y, h1, h2);
        }
    }
}

// Midpoints of the edges along the columns, from the right-hand column in.
void displaceColumns(Pass& pass, Integer E, Integer S, Real D) {
    for (RealLoop x(pass.faults, E, 1, -Extended(D)); x.running(); x.advance()) {
        for (RealLoop y(pass.faults, S, x.value(), D); y.running(); y.advance()) {
            const Extended X = x.value(), Y = y.value();
            const Integer h1 = heightAt(pass, X, Y + S);
            const Integer h2 = heightAt(pass, X, Y - S);
            storeMidpoint(pass, X, Y, h1, h2);
        }
    }
}

// Midpoints of the diagonal edges (X - Y constant), diagonal by diagonal.
void displaceDiagonals(Pass& pass, Integer E, Integer S, Real D) {
    for (RealLoop q(pass.faults, 0, checkedSubtract(E, 1), D); q.running(); q.advance()) {
        const Extended Q = q.value();
        for (RealLoop t(pass.faults, S, Extended(E) - Q, D); t.running(); t.advance()) {
            const Extended T = t.value();
            const Integer h1 = heightAt(pass, (Q + T) - S, T - S);
            const Integer h2 = heightAt(pass, (Q + T) + S, T + S);
            storeMidpoint(pass, Q + T, T, h1, h2);
        }
    }
}

// The same three passes when every value their loops take is a small whole
// number: with a side E of at most 128 and a whole half step S from 1 to E,
// each loop value, sum and coordinate is a whole number below 3E + 1 <= 2^9,
// exact as a Real and in Extended, so no store rounds and no coordinate
// faults. Loops over ints then visit the same points in the same order,
// reading and storing the same elements, without a round trip through
// Extended for each coordinate.
bool takesWholeSteps(Integer E, const LevelParameters& level) {
    return E >= 1 && E <= 128 && level.S >= 1 && level.S <= E && level.D == Real(2 * level.S);
}

class WholeStepPass {
public:
    explicit WholeStepPass(Pass& pass) : pass_(pass), E_(pass.grid.E), S_(pass.level.S), D_(2 * pass.level.S) {}

    void rows() {
        for (int y = 0; y <= E_ - 1; y += D_) {
            for (int x = y + S_; x <= E_; x += D_) store(x, y, height(x - S_, y), height(x + S_, y));
        }
    }
    void columns() {
        for (int x = E_; x >= 1; x -= D_) {
            for (int y = S_; y <= x; y += D_) store(x, y, height(x, y + S_), height(x, y - S_));
        }
    }
    void diagonals() {
        for (int q = 0; q <= E_ - 1; q += D_) {
            for (int t = S_; t <= E_ - q; t += D_) {
                store(q + t, t, height(q + t - S_, t - S_), height(q + t + S_, t + S_));
            }
        }
    }

private:
    Integer height(int x, int y) const {
        return pass_.grid.readHeight(static_cast<Integer>(x), static_cast<Integer>(y));
    }
    void store(int x, int y, Integer h1, Integer h2) {
        const Integer V = midpointHeight(pass_, h1, h2);
        pass_.grid.storeHeight(static_cast<Integer>(x), static_cast<Integer>(y), V);
        pass_.faults.check();
    }

    Pass& pass_;
    const int E_, S_, D_;
};

}  // namespace

// Every level the program grows takes whole steps. Worth it: grown by the
// formulas, growAndDrawSeeds/7 and growAndDrawPrepared/7
// (build/landscape-bench) take 21 to 23 % longer.
void growLevel(HeightGrid& grid, RandomSource& random, NumericFaults& faults,
               const LevelParameters& level) {
    if (!takesWholeSteps(grid.E, level)) {
        growLevelByFormulas(grid, random, faults, level);
        return;
    }
    Pass pass{grid, random, faults, level};
    WholeStepPass whole(pass);
    whole.rows();
    whole.columns();
    whole.diagonals();
}

void growLevelByFormulas(HeightGrid& grid, RandomSource& random, NumericFaults& faults, const LevelParameters& level) {
    Pass pass{grid, random, faults, level};
    const Integer E = grid.E;
    displaceRows(pass, E, level.S, level.D);
    displaceColumns(pass, E, level.S, level.D);
    displaceDiagonals(pass, E, level.S, level.D);
}

}  // namespace landscape
