#include "app/render_tool/mesh.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "numbers/bit_cast.h"
#include "render/traversal.h"

namespace landscape {
namespace {

int vertexIndex(int x, int y) { return x * (x + 1) / 2 + y; }

// The ground position exactly as the drawing computes it for this point.
MeshVertex vertexAt(const HeightGrid& grid, Integer X, Integer Y) {
    NumericFaults faults;
    const LandscapePosition position = gridPointPosition(faults, grid.E, X, Y);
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

// The grid has few distinct coordinates (the vertices of E levels take at
// most 2E + 1 values each way), and formatting a Real costs more than
// the rest of a vertex's line: each value is formatted once.
class RealTexts {
public:
    std::string_view of(Real value) {
        const std::uint32_t bits = bitCast<std::uint32_t>(value);
        Entry& entry = entries_[(bits * 2654435761u) >> (32 - indexBits)];
        if (entry.length == 0 || entry.bits != bits) {
            entry.bits = bits;
            entry.length = static_cast<std::uint8_t>(writeCoordinate(value, entry.text, sizeof entry.text));
        }
        return {entry.text, entry.length};
    }

private:
    static constexpr int indexBits = 10;
    struct Entry {
        std::uint32_t bits = 0;
        std::uint8_t length = 0;  // 0: empty, as no value's text is
        char text[19];
    };
    std::vector<Entry> entries_ = std::vector<Entry>(std::size_t{1} << indexBits);
};

void writeGroup(const Mesh& mesh, bool sea, TextBuffer& out) {
    bool named = false;
    for (const MeshTriangle& triangle : mesh.triangles) {
        if (triangle.sea != sea) continue;
        if (!named) out << "g " << (sea ? "sea" : "land") << '\n';
        named = true;
        out << 'f';
        for (const int corner : triangle.corners) out << ' ' << corner + 1;
        out << '\n';
    }
}

}  // namespace

Mesh buildMesh(const HeightGrid& grid) {
    Mesh mesh;
    const int E = grid.E;
    mesh.vertices.reserve(static_cast<std::size_t>(E + 1) * (E + 2) / 2);
    mesh.triangles.reserve(static_cast<std::size_t>(E) * E);
    for (int x = 0; x <= E; ++x) {
        for (int y = 0; y <= x; ++y) {
            mesh.vertices.push_back(vertexAt(grid, static_cast<Integer>(x), static_cast<Integer>(y)));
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
    out << "# landscape grid: " << mesh.vertices.size() << " vertices, " << mesh.triangles.size()
        << " triangles\n"
        << "# v XV height YV: x across, y up, z towards the viewer of the picture\n";
    RealTexts texts;
    for (const MeshVertex& vertex : mesh.vertices) {
        out << "v " << texts.of(vertex.XV) << ' ' << vertex.height << ' ' << texts.of(vertex.YV) << '\n';
    }
    writeGroup(mesh, false, out);
    writeGroup(mesh, true, out);
}

}  // namespace landscape
