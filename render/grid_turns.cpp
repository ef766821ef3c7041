/*
 * Works out a grid point's turned position and sea-level projection on first request and answers
 * later requests from a per-thread table. onTheSea goes through turned, so asking for the
 * projection also stores the turn.
 */
#include "render/grid_turns.h"

namespace landscape {

std::shared_ptr<GridTurns> GridTurns::forView(const View& view) {
    thread_local std::shared_ptr<GridTurns> table;
    if (!table || !table->madeFor(view)) table = std::make_shared<GridTurns>(view);
    return table;
}

GridTurns::GridTurns(const View& view) : view_(view), slots_(new Slot[slotCount]) {}

// makeView gives the same view for the same constants.
bool GridTurns::madeFor(const View& view) const {
    const ViewConstants &a = view_.constants, &b = view.constants;
    return a.PI == b.PI && a.A1 == b.A1 && a.A2 == b.A2;
}

std::optional<GridTurns::Place> GridTurns::placeOf(Integer E, Integer X, Integer Y) {
    // For E = 16 the loop stops at shift 3, so (2, 1) becomes (16, 8), index 144. A side that
    // matches no halving of 128 runs to 8 and is refused.
    int shift = 0;
    while (shift <= 7 && (largestSide >> shift) != E) ++shift;
    if (shift > 7 || !(0 <= Y && Y <= X && X <= E)) return std::nullopt;
    const int x = X << shift, y = Y << shift;
    return Place{x * (x + 1) / 2 + y};
}

TurnedPosition GridTurns::turned(Place place, Real XV, Real YV, NumericFaults& faults) {
    Slot& slot = slots_[place.index];
    if (!test(turnedKnown_, place.index)) {
        // Later calls ignore XV and YV, so a place must always come with the same coordinates.
        slot.turned = turnPosition(view_, XV, YV, faults);
        set(turnedKnown_, place.index);
    }
    return slot.turned;
}

Projection GridTurns::onTheSea(Place place, Real XV, Real YV, NumericFaults& faults) {
    Slot& slot = slots_[place.index];
    if (!test(seaKnown_, place.index)) {
        slot.onTheSea = projectTurned(view_, turned(place, XV, YV, faults), 0, faults);
        set(seaKnown_, place.index);
    }
    return slot.onTheSea;
}

}  // namespace landscape
