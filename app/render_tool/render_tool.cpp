#include "app/render_tool/render_tool.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/render_tool/mesh.h"
#include "app/render_tool/options.h"
#include "app/render_tool/output_file.h"
#include "app/render_tool/scripted_platform.h"
#include "app/render_tool/text_buffer.h"
#include "image/png_image.h"
#include "numbers/extended.h"
#include "program/driver.h"
#include "program/run_state.h"
#include "landscape_version.h"

namespace landscape {
namespace {

void screenText(const TextScreen& screen, TextBuffer& out) {
    for (const auto& row : screen.cells) {
        std::string text;
        for (const TextCell& cell : row) text += static_cast<char>(cell.code);
        out << std::string_view(text).substr(0, text.find_last_not_of(' ') + 1) << '\n';
    }
}

// One line per grid point of the triangle, X ascending, then Y.
void heightsText(const HeightGrid& grid, TextBuffer& out) {
    out.reserve(static_cast<std::size_t>(grid.E + 1) * (grid.E + 2) / 2 * 14);
    for (int x = 0; x <= grid.E; ++x) {
        for (int y = 0; y <= x; ++y) {
            out << x << ' ' << y << ' ' << grid.readHeight(static_cast<Integer>(x), static_cast<Integer>(y))
                << '\n';
        }
    }
}

void report(const std::string& message) { std::fprintf(stderr, "landscape-render: %s\n", message.c_str()); }

// One output's bytes to their place; a failure is reported in one line.
bool deliver(std::string_view option, const std::string& path, std::string_view bytes) {
    const bool toStandardOutput = path == "-";
    const auto failure = toStandardOutput ? writeStandardOutput(bytes) : writeWholeFile(path, bytes);
    if (!failure) return true;
    report("cannot write " + std::string(option) + " to " +
           (toStandardOutput ? std::string("standard output") : printable(path)) + ": " + *failure);
    return false;
}

bool deliverText(std::string_view option, const std::string& path, auto fill) {
    TextBuffer text;
    fill(text);
    return deliver(option, path, text.text());
}

bool deliverPicture(const RenderOptions& options, const GraphicsScreen& screen) {
    std::vector<std::uint8_t> png;
    try {
        png = encodePng(screen, options.pngScale);
    } catch (const std::exception& failure) {
        report("cannot write --png to " + printable(*options.pngPath) + ": " + failure.what());
        return false;
    }
    return deliver("--png", *options.pngPath,
                   std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

int runWith(const RenderOptions& options) {
    ScriptedPlatform platform({options.seedLine, options.levelsLine});
    RunState run(platform);
    const ProgramEnd end = runProgram(run);
    bool written = true;
    if (options.printScreen)
        written = deliverText("--screen", "-", [&](TextBuffer& out) { screenText(platform.lastTextScreen(), out); });
    if (end.pictureShown) {
        if (options.heightsPath) {
            written = deliverText("--heights", *options.heightsPath,
                                  [&](TextBuffer& out) { heightsText(run.grid, out); }) &&
                      written;
        }
        if (options.meshPath) {
            written = deliverText("--mesh", *options.meshPath,
                                  [&](TextBuffer& out) { writeObj(buildMesh(run.grid), out); }) &&
                      written;
        }
        if (options.pngPath) written = deliverPicture(options, run.graphics) && written;
    }
    if (end.kind == ProgramEnd::Kind::ErrorStop) {
        std::fprintf(stderr, "%s\n", end.stopLine.c_str());
        return 1;
    }
    return written ? 0 : 1;
}

}  // namespace

int runRenderTool(int argc, char** argv) {
    prepareExtendedArithmetic();
    prepareOutputs();
    std::string error;
    const auto options = parseRenderOptions(argc, argv, error);
    if (!options) {
        report(error + " (see --help)");
        return 2;
    }
    if (options->help) return deliver("--help", "-", renderUsage) ? 0 : 1;
    if (options->version)
        return deliver("--version", "-", std::string("landscape-render ") + programVersion + "\n") ? 0 : 1;
    return runWith(*options);
}

}  // namespace landscape
