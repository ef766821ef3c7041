// Works out the turned position and the projection on the sea of every
// point of the largest grid for the program's view, with the drawing's own
// functions, and writes them as the C++ source the build compiles into the
// program (render/built/): encoded (render/known_points.h), and read back
// first to be sure they come back as they went in.
//
//   make-built-projections OUTPUT.cpp
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "numbers/bit_cast.h"
#include "render/grid_positions.h"
#include "render/known_points.h"

namespace {

using namespace landscape;

std::vector<KnownPoint> workedOut(const View& view, NumericFaults& faults) {
    std::vector<KnownPoint> points;
    const GridPositions positions(knownGridSide);
    for (Integer X = 0; X <= knownGridSide; ++X) {
        for (Integer Y = 0; Y <= X; ++Y) {
            const LandscapePosition at = positions.at(faults, X, Y);
            const TurnedPosition turned = turnPosition(view, at.XV, at.YV, faults);
            points.push_back({turned, projectTurned(view, turned, 0, faults)});
        }
    }
    return points;
}

bool same(Real a, Real b) { return bitCast<std::uint32_t>(a) == bitCast<std::uint32_t>(b); }

bool readBack(const View& view, const std::vector<std::uint8_t>& bytes, const std::vector<KnownPoint>& points) {
    KnownPointReader reader(view, bytes);
    for (const KnownPoint& expected : points) {
        const auto point = reader.next();
        if (!point || !same(point->turned.XV, expected.turned.XV) || !same(point->turned.YV, expected.turned.YV) ||
            !same(point->onTheSea.PX, expected.onTheSea.PX) || !same(point->onTheSea.PY, expected.onTheSea.PY)) {
            return false;
        }
    }
    return !reader.next();
}

std::string sourceOf(const std::vector<std::uint8_t>& bytes) {
    std::string text =
        "// Made by make-built-projections (render/built/maker/) as the program is built: do not edit.\n"
        "#include \"render/built/built_projections_data.h\"\n\n"
        "namespace landscape::built {\n\n"
        "const std::uint8_t knownPoints[] = {";
    char number[16];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(number, sizeof number, "%s%u,", i % 16 == 0 ? "\n    " : " ", bytes[i]);
        text += number;
    }
    text += "\n};\nconst std::size_t knownPointsSize = " + std::to_string(bytes.size()) +
            ";\n\n}  // namespace landscape::built\n";
    return text;
}

// Whole or not at all: into a new file beside it, then in its place.
bool writeWhole(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".new";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written) {
        std::remove(temporary.c_str());
        return false;
    }
    std::remove(path.c_str());  // a rename onto an existing file fails on Windows
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-built-projections OUTPUT.cpp\n");
        return 2;
    }
    prepareExtendedArithmetic();
    NumericFaults faults;
    const View view = makeView(programViewConstants(faults), faults);
    const std::vector<KnownPoint> points = workedOut(view, faults);
    const std::vector<std::uint8_t> bytes = encodeKnownPoints(view, points);
    if (faults.pending() || !readBack(view, bytes, points)) {
        std::fprintf(stderr, "make-built-projections: the points do not come back as they were worked out\n");
        return 1;
    }
    if (!writeWhole(argv[1], sourceOf(bytes))) {
        std::fprintf(stderr, "make-built-projections: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
