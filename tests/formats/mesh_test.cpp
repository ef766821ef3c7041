#include "formats/mesh.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace landscape {
namespace {

// A grid of side E, every height given by `height(x, y)`.
HeightGrid gridOf(int E, auto height) {
    HeightGrid grid;
    grid.E = static_cast<Integer>(E);
    grid.H = static_cast<Integer>(E == 1 ? 0 : E / 2);
    for (int x = 0; x <= E; ++x) {
        for (int y = 0; y <= x; ++y) {
            grid.storeHeight(static_cast<Integer>(x), static_cast<Integer>(y),
                             static_cast<Integer>(height(x, y)));
        }
    }
    return grid;
}

HeightGrid gridOf(int E) {
    return gridOf(E, [](int x, int y) { return 10 * x + y; });
}

TEST(Mesh, OneVertexPerGridPointAndESquaredTriangles) {
    for (const int E : {1, 2, 4, 8, 128}) {
        const Mesh mesh = buildMesh(gridOf(E));
        EXPECT_EQ(mesh.vertices.size(), std::size_t((E + 1) * (E + 2) / 2)) << "E " << E;
        EXPECT_EQ(mesh.triangles.size(), std::size_t(E * E)) << "E " << E;
    }
}

TEST(Mesh, VerticesLieWhereTheDrawingPutsTheGridPoints) {
    const Mesh mesh = buildMesh(gridOf(8));
    struct Case {
        int index;  // X ascending, then Y
        Real XV, YV;
        Integer height;
    };
    for (const Case c : {Case{0, 0, 0, 0}, Case{1, 0, 1250, 10}, Case{2, 1250, 625, 11},
                         Case{36, 0, 10000, 80}, Case{44, 10000, 5000, 88}}) {
        const MeshVertex& v = mesh.vertices[c.index];
        EXPECT_EQ(v.XV, c.XV) << "vertex " << c.index;
        EXPECT_EQ(v.YV, c.YV) << "vertex " << c.index;
        EXPECT_EQ(v.height, c.height) << "vertex " << c.index;
    }
}

// Every triangle faces up in the picture's frame (x across, z towards the
// viewer, y up), and the triangles tile the grid: each inner edge is shared
// by two of them, each edge of the big triangle belongs to one.
TEST(Mesh, TrianglesFaceUpAndTileTheGrid) {
    const int E = 16;
    const Mesh mesh = buildMesh(gridOf(E));
    std::map<std::pair<int, int>, int> edgeUses;
    for (const MeshTriangle& triangle : mesh.triangles) {
        const auto& [a, b, c] = triangle.corners;
        const MeshVertex &p = mesh.vertices[a], &q = mesh.vertices[b], &r = mesh.vertices[c];
        const double up = double(q.YV - p.YV) * (r.XV - p.XV) - double(q.XV - p.XV) * (r.YV - p.YV);
        EXPECT_GT(up, 0) << a << ' ' << b << ' ' << c;
        for (int i = 0; i < 3; ++i) {
            const int from = triangle.corners[i], to = triangle.corners[(i + 1) % 3];
            ++edgeUses[{std::min(from, to), std::max(from, to)}];
        }
    }
    int outer = 0;
    for (const auto& [edge, uses] : edgeUses) {
        EXPECT_LE(uses, 2);
        outer += uses == 1;
    }
    EXPECT_EQ(outer, 3 * E);
    EXPECT_EQ(edgeUses.size(), std::size_t(3 * E * (E + 1) / 2));
}

TEST(Mesh, SeaIsATriangleWithNoCornerAboveZero) {
    const std::map<std::pair<int, int>, int> heights{
        {{0, 0}, 0}, {{1, 0}, -5}, {{1, 1}, 0}, {{2, 0}, -1}, {{2, 1}, 1}, {{2, 2}, -3}};
    const Mesh mesh = buildMesh(gridOf(2, [&](int x, int y) { return heights.at({x, y}); }));
    // Triangles in order: (0,0)(1,0)(1,1); (1,0)(2,0)(2,1); (1,0)(2,1)(1,1); (1,1)(2,1)(2,2).
    ASSERT_EQ(mesh.triangles.size(), 4u);
    EXPECT_TRUE(mesh.triangles[0].sea);   // 0, -5, 0: at sea level counts as sea
    EXPECT_FALSE(mesh.triangles[1].sea);  // one corner at 1
    EXPECT_FALSE(mesh.triangles[2].sea);
    EXPECT_FALSE(mesh.triangles[3].sea);
}

TEST(Mesh, ObjListsVerticesThenLandAndSeaGroups) {
    const Mesh mesh = buildMesh(gridOf(1, [](int x, int y) { return x == 1 && y == 1 ? 7 : -2; }));
    TextBuffer obj;
    writeObj(mesh, obj);
    EXPECT_EQ(obj.text(),
              "# landscape grid: 3 vertices, 1 triangles\n"
              "# v XV height YV: x across, y up, z towards the viewer of the picture\n"
              "v 0 -2 0\n"
              "v 0 -2 10000\n"
              "v 10000 7 5000\n"
              "g land\n"
              "f 1 2 3\n");
    TextBuffer sea;
    writeObj(buildMesh(gridOf(2, [](int x, int) { return x == 2 ? 1 : -1; })), sea);
    EXPECT_NE(sea.text().find("g land\nf 2 4 5\nf 2 5 3\nf 3 5 6\ng sea\nf 1 2 3\n"), std::string::npos) << sea.text();
}

// Read back, the text gives every vertex's height and every face's corners,
// land first: a grid of 1,081 vertices numbers faces past 9, 99 and 999.
TEST(Mesh, ObjReadsBackAsTheMesh) {
    const Mesh mesh = buildMesh(gridOf(45, [](int x, int y) { return (37 * x + 11 * y) % 200 - 100; }));
    TextBuffer obj;
    writeObj(mesh, obj);
    std::vector<Integer> heights;
    std::vector<std::array<int, 3>> faces;
    std::istringstream lines{std::string(obj.text())};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string kind, XV, YV;
        int height = 0;
        std::array<int, 3> face{};
        fields >> kind;
        if (kind == "v" && fields >> XV >> height >> YV) heights.push_back(static_cast<Integer>(height));
        if (kind == "f" && fields >> face[0] >> face[1] >> face[2]) faces.push_back(face);
    }
    ASSERT_EQ(heights.size(), mesh.vertices.size());
    for (std::size_t i = 0; i < heights.size(); ++i) EXPECT_EQ(heights[i], mesh.vertices[i].height) << i;
    std::vector<std::array<int, 3>> expected;
    for (const bool sea : {false, true}) {
        for (const MeshTriangle& triangle : mesh.triangles) {
            if (triangle.sea == sea)
                expected.push_back({triangle.corners[0] + 1, triangle.corners[1] + 1, triangle.corners[2] + 1});
        }
    }
    EXPECT_EQ(faces, expected);
}

// The XV and YV of one vertex each, "v XV 0 YV", from the OBJ text.
std::vector<std::pair<std::string, std::string>> coordinateTexts(const std::vector<Real>& values) {
    Mesh mesh;
    for (const Real value : values) mesh.vertices.push_back({value, value, 0});
    TextBuffer obj;
    writeObj(mesh, obj);
    std::istringstream lines{std::string(obj.text())};
    std::vector<std::pair<std::string, std::string>> texts;
    for (std::string v, XV, height, YV; lines >> v;) {
        if (v != "v") {
            std::getline(lines, v);
            continue;
        }
        lines >> XV >> height >> YV;
        texts.emplace_back(XV, YV);
    }
    return texts;
}

// Every coordinate a grid can have (whole sixteenths from 0 to 10000) is
// written as std::to_chars writes it: its shortest text that reads back.
TEST(Mesh, CoordinatesAreWrittenAsTheirShortestText) {
    std::vector<Real> values;
    for (int sixteenths = 0; sixteenths <= 160000; ++sixteenths) values.push_back(Real(sixteenths) / 16);
    const auto texts = coordinateTexts(values);
    ASSERT_EQ(texts.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        char expected[32];
        const char* end = std::to_chars(expected, expected + sizeof expected, values[i]).ptr;
        const std::string_view shortest(expected, static_cast<std::size_t>(end - expected));
        ASSERT_EQ(texts[i].first, shortest) << values[i];
        ASSERT_EQ(texts[i].second, shortest);
    }
}

// Values no grid has still read back as the same Real.
TEST(Mesh, OtherCoordinatesReadBackTheSame) {
    const std::vector<Real> values{0.1f, -0.0f, -39.0625f, 10000.0625f, 1.17549435e-38f, -3.40282347e38f, 0.03125f / 3};
    const auto texts = coordinateTexts(values);
    ASSERT_EQ(texts.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Real back = std::strtof(texts[i].first.c_str(), nullptr);
        EXPECT_EQ(std::memcmp(&back, &values[i], sizeof back), 0) << texts[i].first;
    }
}

}  // namespace
}  // namespace landscape
