#include "render/built/built_projections.h"

#include <optional>

#include "render/built/built_projections_data.h"

namespace landscape {
namespace {

View programView() {
    NumericFaults faults;  // the program's constants: nothing faults
    return makeView(programViewConstants(faults), faults);
}

// Each point read, with its place, to `take`; the maker read them back
// before it wrote them.
template <class Take>
void readBuiltPoints(const View& view, Take take) {
    KnownPointReader reader(view, std::span<const std::uint8_t>(built::knownPoints, built::knownPointsSize));
    for (int index = 0; const std::optional<KnownPoint> point = reader.next(); ++index) {
        take(GridProjections::Place{index}, *point);
    }
}

}  // namespace

void takeBuiltProjections(GridProjections& projections) {
    const View view = programView();
    projections.takeView(view);
    readBuiltPoints(view, [&](GridProjections::Place place, const KnownPoint& point) {
        projections.know(place, point.turned, point.onTheSea);
    });
}

std::vector<KnownPoint> builtKnownPoints() {
    std::vector<KnownPoint> points;
    readBuiltPoints(programView(), [&](GridProjections::Place, const KnownPoint& point) { points.push_back(point); });
    return points;
}

}  // namespace landscape
