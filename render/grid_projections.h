#pragma once
// The projections of the grid points, kept from one drawing to the next by
// whoever outlives the drawings (the run, the web session, a benchmark) and
// handed to each drawing and to the preparation. Every grid point is drawn
// three times, once in each family of lines, from the same landscape
// coordinates; and a session draws landscape after landscape. The
// projection is a pure function of the coordinates for a fixed view, so a
// kept one is used for exactly the same coordinates, in any drawing, and
// the picture is the same as with every projection worked out afresh:
// - a point's turned position depends on its place alone, never on the
//   heights, and is kept once worked out;
// - its projection is kept with the height it was worked out for (a point
//   on the sea keeps its one from landscape to landscape).
// With every projection worked out afresh at each visit, growAndDrawSeeds/7
// (build/landscape-bench) takes 4.4 times as long.
//
// A drawing works out, at its start, its grid's turns and the projections
// of its land, two at a time (the walk then finds them); the interactive
// program works out the largest grid's turns and sea while the seed is typed
// (prepare). Nothing else is worked out ahead, and nothing is cleared: a
// bit per slot tells what it holds, so a drawing touches only the slots it
// uses.
//
// A grid of side E = 2^k has its points at the places of every 2^(7-k)-th
// point of the largest grid, with exactly the same coordinates
// (GridPositions), so one table serves every side.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "numbers/bit_cast.h"
#include "numbers/numeric.h"
#include "render/view.h"
#include "terrain/height_grid.h"

namespace landscape {

class GridProjections {
public:
    static constexpr Integer largestSide = 128;

    // An empty table, made for no view yet: it knows nothing.
    GridProjections() = default;
    GridProjections(const GridProjections&) = delete;
    GridProjections& operator=(const GridProjections&) = delete;

    // Makes it the table of `view`: one made for another view (or none)
    // forgets everything it holds. Everything below needs it done first.
    void takeView(const View& view);

    // The place of grid point (X, Y) of a grid of side E in the largest
    // grid; nothing for a side that is not a power of two up to 128, or a
    // point outside the triangle 0 <= Y <= X <= E.
    struct Place {
        int index;
    };
    static std::optional<Place> placeOf(Integer E, Integer X, Integer Y);

    // The projection of `point`, the grid point at `place` (at its height,
    // or on the sea), as projectPoint gives it: kept, or worked out and
    // kept.
    Projection project(Place place, LandscapePoint point, NumericFaults& faults);

    // Works out the turned positions of the points of the grid of side E
    // that are not known yet, two at a time (turnTwoPositions), as a
    // drawing starts, rather than one by one as the walk meets them. A grid
    // point's turn never faults. Worth it where nothing was prepared: one by
    // one, growAndDrawFirst/7 (build/landscape-bench) takes 9 to 11 % longer.
    void turnGrid(Integer E, NumericFaults& faults);

    // Works out, two at a time as a drawing starts, the projections of the
    // points of `grid` above the sea that are not known yet: each is drawn
    // three times, and the sea's are known from the preparation or an
    // earlier drawing. A grid point's projection never faults: its height
    // is an Integer, and its turned position that of a grid point. Worth
    // it: one by one (here or as the walk meets them), growAndDrawSeeds/7
    // (build/landscape-bench) takes 13 to 15 % longer, growAndDrawPrepared/7
    // 21 to 23 %.
    void projectAboveTheSea(const HeightGrid& grid, NumericFaults& faults);

    // Works out what a drawing needs whatever the landscape, before any
    // drawing: the turns of the largest grid, which serve every side, and
    // each point's projection on the sea, where most points of any
    // landscape lie. Neither faults for a grid point.
    void prepare(NumericFaults& faults);

    // Takes the turned position and the projection on the sea of the grid
    // point at `place` as worked out for the view the table has taken, by
    // turnPosition and projectTurned (the table the build made,
    // render/built/): what prepare would work out.
    void know(Place place, TurnedPosition turned, Projection onTheSea) {
        remember(place, turned);
        keep(place, 0, onTheSea);
    }

private:
    bool madeFor(const View& view) const;
    void forget() { turnedKnown_ = projectionKnown_ = Bits{}; }
    TurnedPosition turned(Place place, LandscapePoint point, NumericFaults& faults);
    void keep(Place place, Real ZV, Projection projection) {
        if (!fitsSlot(projection.PX) || !fitsSlot(projection.PY)) return;
        Slot& slot = slots_[place.index];
        slot.ZV = ZV;
        slot.PX = static_cast<std::int16_t>(projection.PX);
        slot.PY = static_cast<std::int16_t>(projection.PY);
        set(projectionKnown_, place.index);
    }
    void remember(Place place, TurnedPosition turned) {
        slots_[place.index].turnedXV = turned.XV;
        slots_[place.index].turnedYV = turned.YV;
        set(turnedKnown_, place.index);
    }

    // Plain members, so that allocating the table writes none of it.
    struct Slot {
        Real turnedXV, turnedYV;
        Real ZV;  // the height of the projection kept; -0 and +0 give the same view
        std::int16_t PX, PY;
    };
    static constexpr int slotCount = (largestSide + 1) * (largestSide + 2) / 2;
    using Bits = std::array<std::uint64_t, (slotCount + 63) / 64>;
    static bool test(const Bits& bits, int index) { return (bits[index / 64] >> (index % 64)) & 1u; }
    static void set(Bits& bits, int index) { bits[index / 64] |= std::uint64_t{1} << (index % 64); }
    // A whole number a slot gives back with the same bits (-0 comes back +0).
    static bool fitsSlot(Real v) {
        return v >= -32768.0f && v <= 32767.0f && Real(std::int16_t(v)) == v &&
               bitCast<std::uint32_t>(v) != 0x80000000u;
    }

    std::optional<View> view_;
    // Made with the first view and left uninitialised (as
    // make_unique_for_overwrite would, which LLVM's library 14 lacks): a
    // slot's part is read only once its bit is set.
    std::unique_ptr<Slot[]> slots_;
    Bits turnedKnown_{}, projectionKnown_{};
};

}  // namespace landscape
