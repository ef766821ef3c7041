#pragma once
// The turned positions and sea projections of the largest grid's points,
// for one view, in the compact form the build keeps them in the program
// (render/built/). Each value is written as its distance from a guess, in
// steps between neighbouring Reals: the turned position guessed as a plain
// rotation of the scaled place, the projection on the sea as the floors of
// the turned position and of its tilt at height 0. The guesses are made
// the same way on both sides (Real arithmetic, this file's code); they only
// make the distances small. Each kind of value keeps its distances in a
// few bits a point, as many as suit it best (none where every distance is
// 0), and the few that do not fit in a list of their own; so the points
// read back quickly, as a drawing starts. The values themselves are those
// turnPosition and projectTurned gave.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "render/grid_positions.h"
#include "render/grid_projections.h"
#include "render/view.h"

namespace landscape {

// A grid point's values as worked out ahead of any drawing.
struct KnownPoint {
    TurnedPosition turned;
    Projection onTheSea;
};

// The points of the largest grid in the order of their places in a table
// (GridProjections::placeOf): X from 0 to the side, and Y from 0 to X for
// each.
constexpr Integer knownGridSide = GridProjections::largestSide;
constexpr int knownPointCount = (knownGridSide + 1) * (knownGridSide + 2) / 2;

// The bytes for `points` (knownPointCount of them), made for `view`.
std::vector<std::uint8_t> encodeKnownPoints(const View& view, std::span<const KnownPoint> points);

// Reads the points back one by one, for the view they were made for.
class KnownPointReader {
public:
    // Bytes that are not knownPointCount points give none.
    KnownPointReader(const View& view, std::span<const std::uint8_t> bytes);
    // The next point, or nothing once all are read (or none can be).
    std::optional<KnownPoint> next();

    // The four values of a point, each kept on its own in the bytes.
    enum Value { turnedXV, turnedYV, seaPX, seaPY, valueCount };
    // What the guesses are made from: the view's scales, the turn's cosine
    // and sine, and the sines of the tilt at height 0, each as a Real.
    struct Guesses {
        Real KX, KY, cosine, sine, seaSineInFront, seaSineBehind;
    };

private:
    // One kind of value: `width` bits a point, then the distances that do
    // not fit, each after the count of points since the one before.
    struct Stream {
        std::span<const std::uint8_t> codes;
        int width = 0;
        std::span<const std::uint8_t> exceptions;
        std::size_t exceptionAt = 0;
        int nextException = -1;  // the point the next listed distance is for
        std::int64_t exceptionDistance = 0;
    };
    bool takeNextException(Stream& stream, int after);
    Real read(Stream& stream, Real guess);

    Guesses guesses_;
    GridPositions positions_;
    std::array<Stream, valueCount> streams_;
    int index_ = 0;
    Integer X_ = 0, Y_ = 0;
    bool failed_ = false;
};

}  // namespace landscape
