#pragma once
// Where a grid point lies in landscape coordinates, before the view turns
// it: the formulas, and the shortcut that gives their bits for every grid
// the program grows.

#include "numbers/numeric.h"

namespace landscape {

// A grid point's place in landscape coordinates: across the picture and
// into it.
struct LandscapePosition {
    Real XV, YV;
};

// The formulas, for any side E: XV = Y / E * 10000 and
// YV = X / E * 10000 - XV / 2, each worked out in Extended and stored as a
// Real. A side of 0 notes error 11 (and the store stops). Kept out of line:
// the walk never takes it for a grid the program grows, and inlined into the
// walk it slowed every visit.
[[gnu::noinline]] inline LandscapePosition gridPointPositionByFormulas(NumericFaults& faults, Integer E, Integer X,
                                                                       Integer Y) {
    const Real XV = storeReal(faults, divide(faults, Y, E) * Extended(10000));
    const Real YV = storeReal(faults, divide(faults, X, E) * Extended(10000) - divide(faults, XV, 2));
    return {XV, YV};
}

// The positions of one side's grid points, its scale worked out once: the
// drawing asks for one at every visit of a point, three times a point.
class GridPositions {
public:
    explicit GridPositions(Integer E)
        : E_(E), exact_(E >= 1 && E <= 128 && (E & (E - 1)) == 0), s_(exact_ ? Real(10000) / Real(E) : 0) {}

    // With E = 2^k (k = 0..7, every side the grid can have) and
    // 0 <= Y <= X <= E, no step of the two formulas rounds, in Extended or
    // when stored as a Real: Y / E is Y * 2^-k; times 10000 it is an integer
    // below 2^21 times 2^-k, exact in 64 bits and in the Real's 24; XV / 2
    // and X / E * 10000 are such numbers too, and so is their difference
    // (2X - Y) * 5000 * 2^-k. So XV = Y * s and YV = (2X - Y) * (s / 2) with
    // s = 10000 / E, each product exact in Real arithmetic (625 * 2^(4-k)
    // times an integer below 2^9), give the same bits without a division in
    // Extended. Worth it: with the formulas at every visit, growAndDrawSeeds/7
    // (build/landscape-bench) takes 15 % longer, growAndDrawFirst/7 13 %.
    LandscapePosition at(NumericFaults& faults, Integer X, Integer Y) const {
        if (exact_ && Y >= 0 && Y <= X && X <= E_) return {Real(Y) * s_, Real(2 * X - Y) * (s_ / 2)};
        return gridPointPositionByFormulas(faults, E_, X, Y);
    }

private:
    Integer E_;
    bool exact_;
    Real s_;
};

}  // namespace landscape
