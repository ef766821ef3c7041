#pragma once
// A grid point's turned position depends on its place alone, never on the
// heights, and so does its whole projection when it lies on the sea: both
// are the same for every landscape drawn with the same view. Each is worked
// out by the projection itself the first time a drawing needs it, and kept
// for the later drawings on the same thread (the program draws landscape
// after landscape). Nothing is worked out in advance: a drawing costs no
// more than it would without the table.
//
// A grid of side E = 2^k has its points at the places of every 2^(7-k)-th
// point of the largest grid, with exactly the same coordinates
// (gridPointPosition), so one table serves every side.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "numbers/numeric.h"
#include "render/view.h"

namespace landscape {

class GridTurns {
public:
    static constexpr Integer largestSide = 128;

    // The table of this thread for `view`; a new one when the view differs
    // from the one the table was made for (a drawing still holding the old
    // one keeps it).
    static std::shared_ptr<GridTurns> forView(const View& view);

    // The place of grid point (X, Y) of a grid of side E in the largest
    // grid; nothing for a side that is not a power of two up to 128.
    struct Place {
        int index;
    };
    static std::optional<Place> placeOf(Integer E, Integer X, Integer Y);

    // The point's turned position, worked out by turnPosition the first
    // time, from the point's XV and YV.
    TurnedPosition turned(Place place, Real XV, Real YV, NumericFaults& faults);
    // The projection of the point at height 0.
    Projection onTheSea(Place place, Real XV, Real YV, NumericFaults& faults);

    explicit GridTurns(const View& view);

private:
    bool madeFor(const View& view) const;

    struct Slot {
        TurnedPosition turned;
        Projection onTheSea;
    };
    static constexpr int slotCount = (largestSide + 1) * (largestSide + 2) / 2;
    using Bits = std::array<std::uint64_t, (slotCount + 63) / 64>;
    static bool test(const Bits& bits, int index) { return (bits[index / 64] >> (index % 64)) & 1u; }
    static void set(Bits& bits, int index) { bits[index / 64] |= std::uint64_t{1} << (index % 64); }

    View view_;
    // Left uninitialised: a slot's part is read only once its bit is set.
    std::unique_ptr<Slot[]> slots_;
    Bits turnedKnown_{}, seaKnown_{};
};

}  // namespace landscape
