#include "formats/mesh.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "numbers/bit_cast.h"
#include "render/grid_positions.h"

namespace landscape {
namespace {

int vertexIndex(int x, int y) { return x * (x + 1) / 2 + y; }

// The ground position exactly as the drawing computes it for this point.
MeshVertex vertexAt(const HeightGrid& grid, const GridPositions& positions, Integer X, Integer Y) {
    NumericFaults faults;
    const LandscapePosition position = positions.at(faults, X, Y);
    return {position.XV, position.YV, grid.readHeight(X, Y)};
}

MeshTriangle triangleOf(const Mesh& mesh, std::array<int, 3> corners) {
    bool sea = true;
    for (const int corner : corners) sea = sea && mesh.vertices[corner].height <= 0;
    return {corners, sea};
}

// Every grid side is a power of two up to 128, so a vertex's XV and YV are
// whole multiples of 10000 / 256 = 625 / 16 from 0 to 10000. Such a value's
// exact decimal (at most four places) is also its shortest text that reads
// back as the same Real, as std::to_chars would write it; writing it here
// keeps that formatter and its 100 KB of tables out of the program. Any
// other value (the grid has none) gets nine significant digits, which read
// back the same.
std::size_t writeCoordinate(Real value, char* text, std::size_t room) {
    const Real sixteenths = value * 16;  // exact: a power of two
    if (!(value >= 0 && value <= 10000) || std::signbit(value) || sixteenths != std::floor(sixteenths)) {
        const int length = std::snprintf(text, room, "%.9g", static_cast<double>(value));
        return length > 0 ? static_cast<std::size_t>(length) : 0;
    }
    const auto whole = static_cast<std::uint32_t>(sixteenths);
    const int length = std::snprintf(text, room, "%u.%04u", whole / 16, whole % 16 * 625);
    std::size_t end = static_cast<std::size_t>(length);
    while (text[end - 1] == '0') --end;
    if (text[end - 1] == '.') --end;
    return end;
}

// A short text in a slot of fixed size, copied whole with a few moves (a
// copy of its length is a call): the line it goes into has room for the
// whole slot, and goes on from the text's end.
template <std::size_t Room>
struct ShortText {
    char text[Room];
    std::uint8_t length = 0;
};

template <std::size_t Room>
char* put(char* at, const ShortText<Room>& text) {
    std::memcpy(at, text.text, sizeof text.text);
    return at + text.length;
}

// The grid has few distinct coordinates (the vertices of E levels take at
// most 2E + 1 values each way), and formatting a Real costs more than
// the rest of a vertex's line: each value is formatted once, after a space.
class RealTexts {
public:
    using Text = ShortText<19>;

    const Text& of(Real value) {
        const std::uint32_t bits = bitCast<std::uint32_t>(value);
        Entry& entry = entries_[(bits * 2654435761u) >> (32 - indexBits)];
        if (entry.text.length == 0 || entry.bits != bits) {
            entry.bits = bits;
            entry.text.text[0] = ' ';
            entry.text.length =
                static_cast<std::uint8_t>(1 + writeCoordinate(value, entry.text.text + 1, sizeof entry.text.text - 1));
        }
        return entry.text;
    }

private:
    static constexpr int indexBits = 10;
    struct Entry {
        std::uint32_t bits = 0;
        Text text;  // length 0: empty, as no value's text is
    };
    std::vector<Entry> entries_ = std::vector<Entry>(std::size_t{1} << indexBits);
};

// "v XV height YV".
constexpr std::size_t vertexLineRoom = 1 + sizeof(RealTexts::Text) + 1 + 6 + sizeof(RealTexts::Text) + 1;

// A vertex's number in a face, counting from 1, after a space: ten digits
// name every vertex a corner (an int) can.
using NumberText = ShortText<11>;

// Each vertex's number, made once per vertex rather than at each of its (up
// to six) triangles, and counted up in decimal from the one before it.
std::vector<NumberText> vertexNumberTexts(std::size_t count) {
    std::vector<NumberText> texts(count);
    NumberText number{{' ', '0'}, 2};
    for (NumberText& text : texts) {
        char* digit = number.text + number.length - 1;
        while (*digit == '9') *digit-- = '0';
        if (*digit == ' ') {
            // All nines: one more digit, a 1 before the zeros.
            *digit = '1';
            std::memmove(number.text + 1, number.text, number.length++);
            number.text[0] = ' ';
        } else {
            ++*digit;
        }
        text = number;
    }
    return texts;
}

// "f A B C".
constexpr std::size_t faceLineRoom = 1 + 3 * sizeof(NumberText) + 1;

void writeGroup(const Mesh& mesh, const std::vector<NumberText>& numbers, bool sea, TextBuffer& out) {
    bool named = false;
    for (const MeshTriangle& triangle : mesh.triangles) {
        if (triangle.sea != sea) continue;
        if (!named) out << "g " << (sea ? "sea" : "land") << '\n';
        named = true;
        out.writeInPlace(faceLineRoom, [&](char* at) {
            *at++ = 'f';
            for (const int corner : triangle.corners) at = put(at, numbers[static_cast<std::size_t>(corner)]);
            *at++ = '\n';
            return at;
        });
    }
}

}  // namespace

Mesh buildMesh(const HeightGrid& grid) {
    Mesh mesh;
    const int E = grid.E;
    const GridPositions positions(grid.E);
    mesh.vertices.reserve(static_cast<std::size_t>(E + 1) * (E + 2) / 2);
    mesh.triangles.reserve(static_cast<std::size_t>(E) * E);
    for (int x = 0; x <= E; ++x) {
        for (int y = 0; y <= x; ++y) {
            mesh.vertices.push_back(vertexAt(grid, positions, static_cast<Integer>(x), static_cast<Integer>(y)));
        }
    }
    // Between columns x and x + 1 lie x + 1 triangles with a side on column
    // x + 1 and x with a side on column x: E * E in all.
    for (int x = 0; x < E; ++x) {
        for (int y = 0; y <= x; ++y) {
            mesh.triangles.push_back(
                triangleOf(mesh, {vertexIndex(x, y), vertexIndex(x + 1, y), vertexIndex(x + 1, y + 1)}));
            if (y < x) {
                mesh.triangles.push_back(
                    triangleOf(mesh, {vertexIndex(x, y), vertexIndex(x + 1, y + 1), vertexIndex(x, y + 1)}));
            }
        }
    }
    return mesh;
}

void writeObj(const Mesh& mesh, TextBuffer& out) {
    // About 30 bytes a vertex and 20 a triangle.
    out.reserve(out.text().size() + 30 * mesh.vertices.size() + 20 * mesh.triangles.size() + 200);
    out << "# landscape grid: " << mesh.vertices.size() << " vertices, " << mesh.triangles.size() << " triangles\n"
        << "# v XV height YV: x across, y up, z towards the viewer of the picture\n";
    RealTexts texts;
    for (const MeshVertex& vertex : mesh.vertices) {
        out.writeInPlace(vertexLineRoom, [&](char* at) {
            *at++ = 'v';
            at = put(at, texts.of(vertex.XV));
            *at++ = ' ';
            at = std::to_chars(at, at + 6, vertex.height).ptr;
            at = put(at, texts.of(vertex.YV));
            *at++ = '\n';
            return at;
        });
    }
    // Only the vertices a corner (an int) can name need a number.
    const std::size_t named = std::min<std::size_t>(mesh.vertices.size(), std::size_t{INT_MAX} + 1);
    const std::vector<NumberText> numbers = vertexNumberTexts(named);
    writeGroup(mesh, numbers, false, out);
    writeGroup(mesh, numbers, true, out);
}

}  // namespace landscape
