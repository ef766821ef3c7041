#pragma once
// Every grid point is drawn three times, once in each family of lines, from
// the same landscape coordinates; its projection is worked out once and
// remembered. The projection is a pure function of those coordinates (the
// view constants stay fixed for the run), and a remembered one is used only
// for exactly the same coordinates, so the picture is the same.
//
// A grid point's XV and YV follow from X, Y and the grid side alone, so a
// slot keeps only the height it was worked out for and the pixel position:
// 8 bytes, one slot per point of the triangle. The slots are not cleared in
// advance (a bit per slot tells which hold something): a small landscape
// touches only the pages it uses.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "numbers/numeric.h"
#include "render/view.h"

namespace landscape {

class ProjectionCache {
public:
    static constexpr Integer largestSide = 128;

    // For the points 0 <= Y <= X <= E of a grid of side E; remembers nothing
    // for another side.
    explicit ProjectionCache(Integer E)
        : side_(E >= 0 && E <= largestSide ? E : -1),
          // Left uninitialised (as make_unique_for_overwrite would, which
          // LLVM's library 14 lacks): a slot is read only once remembered.
          slots_(side_ >= 0 ? std::unique_ptr<Slot[]>(new Slot[slotCount(side_)]) : nullptr) {}

    std::optional<Projection> find(Integer X, Integer Y, Real ZV) const {
        if (!holds(X, Y)) return std::nullopt;
        const int index = indexOf(X, Y);
        if (!used(index)) return std::nullopt;
        const Slot& slot = slots_[index];
        if (slot.ZV != ZV) return std::nullopt;
        return Projection{Real(slot.PX), Real(slot.PY)};
    }

    // Keeps a projection whose pixel position fits the slot exactly.
    void remember(Integer X, Integer Y, Real ZV, const Projection& projection) {
        if (!holds(X, Y) || !fitsSlot(projection.PX) || !fitsSlot(projection.PY)) return;
        const int index = indexOf(X, Y);
        slots_[index] = {ZV, static_cast<std::int16_t>(projection.PX), static_cast<std::int16_t>(projection.PY)};
        used_[index / 64] |= std::uint64_t{1} << (index % 64);
    }

private:
    struct Slot {
        Real ZV;  // the height it was worked out for; -0 and +0 give the same view
        std::int16_t PX, PY;
    };
    static constexpr int largestSlotCount = (largestSide + 1) * (largestSide + 2) / 2;

    static int slotCount(int E) { return (E + 1) * (E + 2) / 2; }
    static int indexOf(Integer X, Integer Y) { return X * (X + 1) / 2 + Y; }
    static bool fitsSlot(Real v) { return v >= -32768.0f && v <= 32767.0f && Real(std::int16_t(v)) == v; }
    bool holds(Integer X, Integer Y) const { return Y >= 0 && Y <= X && X <= side_; }
    bool used(int index) const { return (used_[index / 64] >> (index % 64)) & 1u; }

    Integer side_;
    std::unique_ptr<Slot[]> slots_;
    std::array<std::uint64_t, (largestSlotCount + 63) / 64> used_{};
};

}  // namespace landscape
