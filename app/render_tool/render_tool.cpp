#include "app/render_tool/render_tool.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "app/render_tool/mesh.h"
#include "app/render_tool/options.h"
#include "image/png_image.h"
#include "landscape_version.h"
#include "program/driver.h"
#include "program/run_state.h"
#include "scripted/scripted_platform.h"

namespace landscape {
namespace {

void printTextScreen(const TextScreen& screen, std::ostream& out) {
    for (const auto& row : screen.cells) {
        std::string text;
        for (const TextCell& cell : row) text += static_cast<char>(cell.code);
        out << text.substr(0, text.find_last_not_of(' ') + 1) << '\n';
    }
}

// One line per grid point of the triangle, X ascending, then Y.
void printHeights(const HeightGrid& grid, std::ostream& out) {
    for (int x = 0; x <= grid.E; ++x) {
        for (int y = 0; y <= x; ++y) {
            out << x << ' ' << y << ' '
                << grid.readHeight(static_cast<Integer>(x), static_cast<Integer>(y)) << '\n';
        }
    }
}

// A text output: a file, or standard output for "-".
template <typename Print>
bool writeText(const std::string& path, Print print) {
    if (path == "-") {
        print(std::cout);
        return bool(std::cout.flush());
    }
    std::ofstream file(path, std::ios::binary);  // "\n" as itself on Windows too
    if (file) print(file);
    if (file) file.close();
    if (!file) {
        std::cerr << "landscape-render: cannot write " << printable(path) << ": " << std::strerror(errno) << '\n';
        return false;
    }
    return true;
}

bool writePicture(const RenderOptions& options, const GraphicsScreen& screen) {
    std::string error;
    if (writePngFile(*options.pngPath, screen, options.pngScale, error)) return true;
    std::cerr << "landscape-render: cannot write " << printable(*options.pngPath) << ": " << error << '\n';
    return false;
}

int runWith(const RenderOptions& options) {
    ScriptedPlatform platform({options.seedLine, options.levelsLine});
    RunState run(platform);
    const ProgramEnd end = runProgram(run);
    if (options.printScreen) printTextScreen(platform.lastTextScreen(), std::cout);
    bool written = true;
    if (end.pictureShown) {
        if (options.heightsPath) {
            written = writeText(*options.heightsPath, [&](std::ostream& out) { printHeights(run.grid, out); }) &&
                      written;
        }
        if (options.meshPath) {
            written = writeText(*options.meshPath, [&](std::ostream& out) { writeObj(buildMesh(run.grid), out); }) &&
                      written;
        }
        if (options.pngPath) written = writePicture(options, run.graphics) && written;
    }
    std::cout.flush();
    if (end.kind == ProgramEnd::Kind::ErrorStop) {
        std::cerr << end.stopLine << '\n';
        return 1;
    }
    return written ? 0 : 1;
}

}  // namespace

int runRenderTool(int argc, char** argv) {
    std::string error;
    const auto options = parseRenderOptions(argc, argv, error);
    if (!options) {
        std::cerr << "landscape-render: " << error << " (see --help)\n";
        return 2;
    }
    if (options->help) {
        std::cout << renderUsage;
        return 0;
    }
    if (options->version) {
        std::cout << "landscape-render " << programVersion << '\n';
        return 0;
    }
    return runWith(*options);
}

}  // namespace landscape
