#pragma once
// Sea level: points below height 0 are flattened onto the sea, and a
// segment that crosses height 0 is split there, land in colour 3 and sea in
// colour 1.
//
// Glossary: ZP the previous point's true height; LXV, LYV its position,
// unscaled; XC, YC, ZC the crossing; F the fraction of the segment, from
// the current point back, at which it crosses height 0.

#include <optional>

#include "numbers/numeric.h"
#include "render/view.h"
#include "screens/palette.h"

namespace landscape {

inline constexpr Integer landColour = colour_index::land;
inline constexpr Integer seaColour = colour_index::sea;

// What the clipper remembers of the previous point of the polyline.
struct SeaClipper {
    Real ZP = 0;
    Real LXV = 0, LYV = 0;
};

// A vertex to draw to, and the colour of the segment that leads to it.
struct SeaPiece {
    LandscapePoint point;
    Integer colour = 0;
};

// The current point's segment, split at sea level: when it crosses, first
// the piece up to the crossing, then the rest up to the point, which lies
// on the sea (height 0) when it is below it.
struct SeaSplit {
    std::optional<SeaPiece> crossing;
    SeaPiece point;
};

// Clips the segment from the previous point to `point` (its true height),
// `colour` being the colour of the segment drawn last; remembers the point.
SeaSplit clipToSea(SeaClipper& clipper, bool startsPolyline, Integer colour, LandscapePoint point,
                   NumericFaults& faults);

}  // namespace landscape
