#include "render/known_points.h"

#include <cmath>

#include "numbers/bit_cast.h"

namespace landscape {
namespace {

using Guesses = KnownPointReader::Guesses;

Guesses guessesFor(const View& view) {
    NumericFaults faults;  // the view's own angle: nothing faults
    const SineAndCosine turn = sinCosReal(faults, view.constants.A1);
    return {view.KX,
            view.KY,
            turn.cosine.toFloat(),
            turn.sine.toFloat(),
            view.heightZeroSineInFront.toFloat(),
            view.heightZeroSineBehind.toFloat()};
}

// The turn as a rotation of the scaled place by A1: (XV, YV) turned.
TurnedPosition guessTurn(const Guesses& g, const GridPositions& positions, Integer X, Integer Y) {
    NumericFaults faults;  // a grid point's place: nothing faults
    const LandscapePosition at = positions.at(faults, X, Y);
    const Real across = g.KX * at.XV, into = g.KY * at.YV;
    const Real intoSine = into * g.sine, acrossCosine = across * g.cosine;
    const Real intoCosine = into * g.cosine, acrossSine = across * g.sine;
    return {intoSine + acrossCosine, intoCosine - acrossSine};
}

// The whole number at or below v, without the library's call: from 2^23
// up, and for infinities and NaNs, v itself.
Real floorOf(Real v) {
    if (!(std::fabs(v) < 0x1p23f)) return v;
    const Real truncated = static_cast<Real>(static_cast<std::int32_t>(v));
    return truncated > v ? truncated - 1 : truncated;
}

// The projection on the sea from the turned position: its XV floored, and
// its YV tilted as a point at height 0 is, floored.
Projection guessSea(const Guesses& g, TurnedPosition turned) {
    const Real tilted = std::fabs(turned.YV) * (turned.YV < 0 ? g.seaSineBehind : g.seaSineInFront);
    return {floorOf(turned.XV), floorOf(tilted)};
}

// Reals in their order as whole numbers, -0 just below +0, so that a
// distance between two counts the Reals between them: a negative Real's
// bits with all but the sign turned over (which turns them back too).
std::int32_t ordinal(Real v) {
    const auto bits = bitCast<std::int32_t>(v);
    return bits ^ ((bits >> 31) & 0x7FFFFFFF);
}

std::optional<Real> fromOrdinal(std::int64_t ordinal) {
    if (ordinal != static_cast<std::int32_t>(ordinal)) return std::nullopt;
    const auto bits = static_cast<std::int32_t>(ordinal);
    return bitCast<Real>(bits ^ ((bits >> 31) & 0x7FFFFFFF));
}

// A distance as a whole number, its sign as the lowest bit.
std::uint64_t zigzag(std::int64_t number) {
    return (static_cast<std::uint64_t>(number) << 1) ^ static_cast<std::uint64_t>(number >> 63);
}

std::int64_t unzigzag(std::uint64_t z) { return static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1); }

// A whole number as 7 bits a byte, the lowest first; the high bit says
// more follow.
void appendNumber(std::vector<std::uint8_t>& bytes, std::uint64_t z) {
    for (; z >= 0x80; z >>= 7) bytes.push_back(static_cast<std::uint8_t>(z | 0x80));
    bytes.push_back(static_cast<std::uint8_t>(z));
}

std::optional<std::uint64_t> readNumber(std::span<const std::uint8_t> bytes, std::size_t& at) {
    std::uint64_t z = 0;
    for (int shift = 0; shift < 64 && at < bytes.size(); shift += 7) {
        const std::uint8_t byte = bytes[at++];
        z |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) return z;
    }
    return std::nullopt;
}

constexpr int widest = 8;
// The codes of a kind, and two bytes more, so that every code is read as
// two whole bytes.
constexpr std::size_t codeBytes(int width) { return (std::size_t{knownPointCount} * width + 7) / 8 + 2; }

// One kind of value's distances: `width` bits a point, and the list of
// those that do not fit.
struct Packed {
    int width;
    std::vector<std::uint8_t> codes, exceptions;
};

Packed packed(const std::vector<std::int64_t>& distances, int width) {
    Packed out{width, std::vector<std::uint8_t>(codeBytes(width)), {}};
    int previous = -1;
    for (int index = 0; index < knownPointCount; ++index) {
        const std::uint64_t z = zigzag(distances[index]);
        if (width > 0 && z < (1u << width)) {
            const std::size_t bit = static_cast<std::size_t>(index) * width;
            for (int b = 0; b < width; ++b) {
                if ((z >> b) & 1) out.codes[(bit + b) / 8] |= static_cast<std::uint8_t>(1u << ((bit + b) % 8));
            }
        } else if (z != 0 || width > 0) {
            appendNumber(out.exceptions, static_cast<std::uint64_t>(index - previous - 1));
            appendNumber(out.exceptions, z);
            previous = index;
        }
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> encodeKnownPoints(const View& view, std::span<const KnownPoint> points) {
    if (points.size() != static_cast<std::size_t>(knownPointCount)) return {};
    using Value = KnownPointReader::Value;
    const Guesses guesses = guessesFor(view);
    const GridPositions positions(knownGridSide);
    std::array<std::vector<std::int64_t>, KnownPointReader::valueCount> distances;
    std::size_t index = 0;
    for (Integer X = 0; X <= knownGridSide; ++X) {
        for (Integer Y = 0; Y <= X; ++Y, ++index) {
            const KnownPoint& point = points[index];
            const TurnedPosition turn = guessTurn(guesses, positions, X, Y);
            const Projection sea = guessSea(guesses, point.turned);
            const auto distance = [](Real value, Real guess) {
                return std::int64_t{ordinal(value)} - std::int64_t{ordinal(guess)};
            };
            distances[Value::turnedXV].push_back(distance(point.turned.XV, turn.XV));
            distances[Value::turnedYV].push_back(distance(point.turned.YV, turn.YV));
            distances[Value::seaPX].push_back(distance(point.onTheSea.PX, sea.PX));
            distances[Value::seaPY].push_back(distance(point.onTheSea.PY, sea.PY));
        }
    }
    // Each kind in its fewest bytes; the widths and the lists' lengths
    // first, then each kind's codes and list.
    std::vector<Packed> kinds;
    for (const auto& kind : distances) {
        Packed best = packed(kind, 0);
        for (int width = 1; width <= widest; ++width) {
            Packed candidate = packed(kind, width);
            if (candidate.codes.size() + candidate.exceptions.size() < best.codes.size() + best.exceptions.size()) {
                best = std::move(candidate);
            }
        }
        kinds.push_back(std::move(best));
    }
    std::vector<std::uint8_t> bytes;
    for (const Packed& kind : kinds) {
        bytes.push_back(static_cast<std::uint8_t>(kind.width));
        appendNumber(bytes, kind.exceptions.size());
    }
    for (const Packed& kind : kinds) {
        bytes.insert(bytes.end(), kind.codes.begin(), kind.codes.end());
        bytes.insert(bytes.end(), kind.exceptions.begin(), kind.exceptions.end());
    }
    return bytes;
}

KnownPointReader::KnownPointReader(const View& view, std::span<const std::uint8_t> bytes)
    : guesses_(guessesFor(view)), positions_(knownGridSide) {
    std::size_t at = 0;
    std::array<std::size_t, valueCount> exceptionBytes{};
    for (int value = 0; value < valueCount; ++value) {
        if (at == bytes.size() || bytes[at] > widest) {
            failed_ = true;
            return;
        }
        streams_[value].width = bytes[at++];
        const auto length = readNumber(bytes, at);
        if (!length || *length > bytes.size()) {
            failed_ = true;
            return;
        }
        exceptionBytes[value] = static_cast<std::size_t>(*length);
    }
    for (int value = 0; value < valueCount; ++value) {
        Stream& stream = streams_[value];
        const std::size_t codes = codeBytes(stream.width);
        if (codes + exceptionBytes[value] > bytes.size() - at) {
            failed_ = true;
            return;
        }
        stream.codes = bytes.subspan(at, codes);
        stream.exceptions = bytes.subspan(at + codes, exceptionBytes[value]);
        at += codes + exceptionBytes[value];
        if (!takeNextException(stream, -1)) failed_ = true;
    }
}

// The next listed distance, for a point after `after`; none listed is a
// point that never comes.
bool KnownPointReader::takeNextException(Stream& stream, int after) {
    stream.nextException = -1;
    if (stream.exceptionAt == stream.exceptions.size()) return true;
    const auto gap = readNumber(stream.exceptions, stream.exceptionAt);
    const auto z = gap ? readNumber(stream.exceptions, stream.exceptionAt) : std::nullopt;
    if (!z || *gap >= static_cast<std::uint64_t>(knownPointCount)) return false;
    stream.nextException = after + 1 + static_cast<int>(*gap);
    stream.exceptionDistance = unzigzag(*z);
    return true;
}

// Read once a run, as a drawing starts: kept short. A distance not listed
// is the code at this point, the same for every width (none is 0).
inline Real KnownPointReader::read(Stream& stream, Real guess) {
    std::int64_t distance;
    if (index_ != stream.nextException) [[likely]] {
        if (stream.width == 0) return guess;
        const std::size_t bit = static_cast<std::size_t>(index_) * stream.width, at = bit / 8;
        const unsigned window = stream.codes[at] | stream.codes[at + 1] << 8;
        distance = unzigzag((window >> (bit % 8)) & ((1u << stream.width) - 1));
    } else {
        distance = stream.exceptionDistance;
        failed_ |= !takeNextException(stream, index_);
    }
    const std::optional<Real> value = fromOrdinal(std::int64_t{ordinal(guess)} + distance);
    failed_ |= !value;
    return value.value_or(0);
}

std::optional<KnownPoint> KnownPointReader::next() {
    if (failed_ || index_ == knownPointCount) return std::nullopt;
    const TurnedPosition turn = guessTurn(guesses_, positions_, X_, Y_);
    const TurnedPosition turned{read(streams_[turnedXV], turn.XV), read(streams_[turnedYV], turn.YV)};
    const Projection sea = guessSea(guesses_, turned);
    const Projection onTheSea{read(streams_[seaPX], sea.PX), read(streams_[seaPY], sea.PY)};
    if (failed_) return std::nullopt;
    ++index_;
    if (++Y_ > X_) {
        ++X_;
        Y_ = 0;
    }
    return KnownPoint{turned, onTheSea};
}

}  // namespace landscape
