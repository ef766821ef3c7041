#include "app/render_tool/mesh.h"

namespace landscape {
namespace {

int vertexIndex(int x, int y) { return x * (x + 1) / 2 + y; }

// The ground position exactly as the drawing computes it for this point.
MeshVertex vertexAt(const HeightGrid& grid, Integer X, Integer Y) {
    NumericFaults faults;
    const Real XV = storeReal(faults, divide(faults, Y, grid.E) * Extended(10000));
    const Real YV = storeReal(faults, divide(faults, X, grid.E) * Extended(10000) - divide(faults, XV, 2));
    return {XV, YV, grid.readHeight(X, Y)};
}

MeshTriangle triangleOf(const Mesh& mesh, std::array<int, 3> corners) {
    bool sea = true;
    for (const int corner : corners) sea = sea && mesh.vertices[corner].height <= 0;
    return {corners, sea};
}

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
    for (const MeshVertex& vertex : mesh.vertices) {
        out << "v " << vertex.XV << ' ' << vertex.height << ' ' << vertex.YV << '\n';
    }
    writeGroup(mesh, false, out);
    writeGroup(mesh, true, out);
}

}  // namespace landscape
