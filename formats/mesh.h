#pragma once
// The grown grid as a triangle mesh, for other programs to take in.
//
// One vertex per grid point: its place on the ground as the picture lays the
// grid out before the view turns and tilts it (XV, YV), and its height. The
// grid's triangles, each listed counter-clockwise seen from above, so that
// their normals point up. A triangle is sea when none of its corners is
// above height 0, land otherwise; sea triangles keep their true heights (the
// sea floor), since a vertex is shared by land and sea alike.

#include <array>
#include <vector>

#include "formats/text_buffer.h"
#include "numbers/numeric.h"
#include "terrain/height_grid.h"

namespace landscape {

struct MeshVertex {
    Real XV;  // across the picture
    Real YV;  // towards the viewer
    Integer height;
};

struct MeshTriangle {
    std::array<int, 3> corners;  // indexes into the vertices
    bool sea;
};

struct Mesh {
    std::vector<MeshVertex> vertices;  // grid points X ascending, then Y
    std::vector<MeshTriangle> triangles;
};

Mesh buildMesh(const HeightGrid& grid);

// Wavefront OBJ with y up: a vertex is "v XV height YV", which is how the
// picture sees the grid, and how Blender's importer (forward -Z, up Y)
// stands it on its ground plane. Land and sea are the groups "land" and
// "sea"; an empty group is left out.
void writeObj(const Mesh& mesh, TextBuffer& out);

}  // namespace landscape
