#pragma once
// Every grid point is drawn three times, once in each family of lines, from
// the same landscape coordinates; its projection is worked out once and
// remembered. The projection is a pure function of those coordinates (the
// view constants stay fixed for the run), and a remembered one is used only
// for exactly the same coordinates, so the picture is the same.

#include <vector>

#include "numbers/numeric.h"

namespace landscape {

struct Projection {
    Real XV, YV, ZV;  // what the view leaves in the point's coordinates
    Real PX, PY;      // the projected pixel position
};

class ProjectionCache {
public:
    static constexpr int side = 129;  // grid points 0..128 on each axis

    ProjectionCache() : slots_(side * side) {}

    const Projection* find(Integer X, Integer Y, Real XV, Real YV, Real ZV) const {
        if (!holds(X, Y)) return nullptr;
        const Slot& slot = slots_[X * side + Y];
        if (!slot.used || slot.XV != XV || slot.YV != YV || slot.ZV != ZV) return nullptr;
        return &slot.projection;
    }

    void remember(Integer X, Integer Y, Real XV, Real YV, Real ZV, const Projection& projection) {
        if (holds(X, Y)) slots_[X * side + Y] = {XV, YV, ZV, projection, true};
    }

private:
    struct Slot {
        Real XV = 0, YV = 0, ZV = 0;  // the coordinates it was worked out from
        Projection projection{};
        bool used = false;
    };

    static bool holds(Integer X, Integer Y) { return X >= 0 && X < side && Y >= 0 && Y < side; }

    std::vector<Slot> slots_;
};

}  // namespace landscape
