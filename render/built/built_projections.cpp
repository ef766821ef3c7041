#include "render/built/built_projections.h"

#include <optional>

#include "render/built/built_projections_data.h"

namespace landscape {
namespace {

View programView() {
    NumericFaults faults;  // the program's constants: nothing faults
    return makeView(programViewConstants(faults), faults);
}

}  // namespace

void takeBuiltProjections(GridProjections& projections) {
    const View view = programView();
    projections.takeView(view);
    // The maker read the points back before it wrote them.
    KnownPointReader reader(view, std::span<const std::uint8_t>(built::knownPoints, built::knownPointsSize));
    for (int index = 0; const std::optional<KnownPoint> point = reader.next(); ++index) {
        projections.know(GridProjections::Place{index}, point->turned, point->onTheSea);
    }
}

}  // namespace landscape
