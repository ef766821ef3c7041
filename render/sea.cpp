#include "render/sea.h"

namespace landscape {
namespace {

const Extended zero = 0;

// Where the segment from the previous point to `point` crosses height 0,
// interpolated in unscaled landscape coordinates. When both heights are
// exactly 0 there is no crossing fraction: the crossing is then the previous
// point, as F = 1 would give.
LandscapePoint crossingOf(const SeaClipper& previous, LandscapePoint point, NumericFaults& faults) {
    const Extended rise = Extended(point.ZV) - Extended(previous.ZP);
    if (rise == zero) return {previous.LXV, previous.LYV, 0};
    const Real F = storeReal(faults, divide(faults, point.ZV, rise));
    const Real YC = storeReal(faults, Extended(F) * (Extended(previous.LYV) - Extended(point.YV)) + Extended(point.YV));
    const Real XC = storeReal(faults, Extended(F) * (Extended(previous.LXV) - Extended(point.XV)) + Extended(point.XV));
    return {XC, YC, 0};
}

LandscapePoint onTheSea(LandscapePoint point) { return {point.XV, point.YV, 0}; }

SeaSplit split(const SeaClipper& previous, bool startsPolyline, Integer colour, LandscapePoint point,
               NumericFaults& faults) {
    const Extended ZV = point.ZV, ZP = previous.ZP;
    if (startsPolyline) {
        if (ZV < zero) return {std::nullopt, {onTheSea(point), seaColour}};
        return {std::nullopt, {point, landColour}};
    }
    if (ZP > zero && ZV > zero) return {std::nullopt, {point, colour}};
    if (ZP < zero && ZV < zero) return {std::nullopt, {onTheSea(point), colour}};
    const SeaPiece toCrossing{crossingOf(previous, point, faults), colour};
    if (ZV <= zero) return {toCrossing, {onTheSea(point), seaColour}};
    return {toCrossing, {point, landColour}};
}

}  // namespace

SeaSplit clipToSea(SeaClipper& clipper, bool startsPolyline, Integer colour, LandscapePoint point,
                   NumericFaults& faults) {
    const SeaSplit pieces = split(clipper, startsPolyline, colour, point, faults);
    // Whatever the split, the clipper keeps the point's true height.
    clipper.ZP = point.ZV;
    clipper.LYV = point.YV;
    clipper.LXV = point.XV;
    return pieces;
}

}  // namespace landscape
