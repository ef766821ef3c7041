#include "render/grid_projections.h"

#include <bit>

#include "render/grid_positions.h"

namespace landscape {

void GridProjections::takeView(const View& view) {
    if (madeFor(view)) return;
    if (!slots_) slots_.reset(new Slot[slotCount]);
    forget();
    view_ = view;
}

// makeView gives the same view for the same constants.
bool GridProjections::madeFor(const View& view) const {
    if (!view_) return false;
    const ViewConstants &a = view_->constants, &b = view.constants;
    return a.PI == b.PI && a.A1 == b.A1 && a.A2 == b.A2;
}

std::optional<GridProjections::Place> GridProjections::placeOf(Integer E, Integer X, Integer Y) {
    if (E < 1 || E > largestSide || (E & (E - 1)) != 0 || !(0 <= Y && Y <= X && X <= E)) return std::nullopt;
    const int shift = std::countr_zero(static_cast<unsigned>(largestSide)) - std::countr_zero(static_cast<unsigned>(E));
    const unsigned x = static_cast<unsigned>(X) << shift, y = static_cast<unsigned>(Y) << shift;
    return Place{static_cast<int>(x * (x + 1) / 2 + y)};
}

TurnedPosition GridProjections::turned(Place place, LandscapePoint point, NumericFaults& faults) {
    if (!test(turnedKnown_, place.index)) remember(place, turnPosition(*view_, point.XV, point.YV, faults));
    const Slot& slot = slots_[place.index];
    return {slot.turnedXV, slot.turnedYV};
}

void GridProjections::turnGrid(Integer E, NumericFaults& faults) {
    struct Waiting {
        Place place;
        LandscapePosition position;
    };
    std::optional<Waiting> waiting;
    const GridPositions positions(E);
    for (Integer X = 0; X <= E; ++X) {
        for (Integer Y = 0; Y <= X; ++Y) {
            const auto place = placeOf(E, X, Y);
            if (!place || test(turnedKnown_, place->index)) continue;
            const LandscapePosition position = positions.at(faults, X, Y);
            if (!waiting) {
                waiting = Waiting{*place, position};
                continue;
            }
            const auto both = turnTwoPositions(*view_, {waiting->position.XV, position.XV},
                                               {waiting->position.YV, position.YV}, faults);
            remember(waiting->place, both[0]);
            remember(*place, both[1]);
            waiting.reset();
        }
    }
    if (waiting) turned(waiting->place, {waiting->position.XV, waiting->position.YV, 0}, faults);
}

void GridProjections::prepare(NumericFaults& faults) {
    // Turning first, in pairs, means that project below finds each turn instead of working it out
    // singly.
    turnGrid(largestSide, faults);
    const GridPositions positions(largestSide);
    for (Integer X = 0; X <= largestSide; ++X) {
        for (Integer Y = 0; Y <= X; ++Y) {
            const LandscapePosition position = positions.at(faults, X, Y);
            project(*placeOf(largestSide, X, Y), {position.XV, position.YV, 0}, faults);
        }
    }
}

Projection GridProjections::project(Place place, LandscapePoint point, NumericFaults& faults) {
    Slot& slot = slots_[place.index];
    if (test(projectionKnown_, place.index) && slot.ZV == point.ZV) return {Real(slot.PX), Real(slot.PY)};
    const Projection projection = projectTurned(*view_, turned(place, point, faults), point.ZV, faults);
    keep(place, point.ZV, projection);
    return projection;
}

void GridProjections::projectAboveTheSea(const HeightGrid& grid, NumericFaults& faults) {
    struct Waiting {
        Place place;
        TurnedPosition turned;
        Real ZV;
    };
    std::optional<Waiting> waiting;
    const Integer E = grid.E;
    for (Integer X = 0; X <= E; ++X) {
        for (Integer Y = 0; Y <= X; ++Y) {
            const auto place = placeOf(E, X, Y);
            if (!place || !test(turnedKnown_, place->index)) continue;
            const Integer V = grid.readHeight(X, Y);
            if (V <= 0) continue;
            const Slot& slot = slots_[place->index];
            if (test(projectionKnown_, place->index) && slot.ZV == Real(V)) continue;
            const Waiting point{*place, {slot.turnedXV, slot.turnedYV}, Real(V)};
            if (!waiting) {
                waiting = point;
                continue;
            }
            const auto both =
                projectTwoTurned(*view_, {waiting->turned, point.turned}, {waiting->ZV, point.ZV}, faults);
            keep(waiting->place, waiting->ZV, both[0]);
            keep(point.place, point.ZV, both[1]);
            waiting.reset();
        }
    }
}

}  // namespace landscape
