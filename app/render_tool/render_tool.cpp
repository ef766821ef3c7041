#include "app/render_tool/render_tool.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/render_tool/options.h"
#include "app/render_tool/output_file.h"
#include "formats/mesh.h"
#include "formats/text_buffer.h"
#include "formats/text_outputs.h"
#include "image/png_image.h"
#include "numbers/extended.h"
#include "program/driver.h"
#include "program/run_state.h"
#include "scripted/scripted_platform.h"
#include "landscape_version.h"

namespace landscape {
namespace {

void report(const std::string& message) { std::fprintf(stderr, "landscape-render: %s\n", message.c_str()); }

void reportFailure(std::string_view option, const std::string& path, const std::string& reason) {
    report("cannot write " + std::string(option) + " to " +
           (path == "-" ? std::string("standard output") : printable(path)) + ": " + reason);
}

// One output to its place, made by `fill` into a buffer that writes as it
// fills; a failure is reported in one line.
bool deliver(std::string_view option, const std::string& path, auto fill) {
    OutputFile file(path);
    if (!file.failure()) {
        TextBuffer buffer([&](std::string_view chunk) { file.write(chunk); });
        fill(buffer);
        buffer.flush();
        file.finish();
    }
    if (!file.failure()) return true;
    reportFailure(option, path, *file.failure());
    return false;
}

bool deliverPicture(const RenderOptions& options, const GraphicsScreen& screen) {
    std::vector<std::uint8_t> png;
    try {
        png = encodePng(screen, options.pngScale);
    } catch (const std::exception& failure) {
        reportFailure("--png", *options.pngPath, failure.what());
        return false;
    }
    return deliver("--png", *options.pngPath, [&](TextBuffer& out) {
        out << std::string_view(reinterpret_cast<const char*>(png.data()), png.size());
    });
}

int runWith(const RenderOptions& options) {
    ScriptedPlatform platform({options.seedLine, options.levelsLine});
    RunState run(platform);
    const ProgramEnd end = runProgram(run);
    bool written = true;
    if (options.printScreen)
        written = deliver("--screen", "-", [&](TextBuffer& out) { writeScreenText(platform.lastTextScreen(), out); });
    if (end.pictureShown) {
        if (options.heightsPath) {
            written =
                deliver("--heights", *options.heightsPath, [&](TextBuffer& out) { writeHeights(run.grid, out); }) &&
                written;
        }
        if (options.meshPath) {
            written =
                deliver("--mesh", *options.meshPath, [&](TextBuffer& out) { writeObj(buildMesh(run.grid), out); }) &&
                written;
        }
        if (options.pngPath) written = deliverPicture(options, run.graphics) && written;
    }
    if (end.stop) {
        std::fprintf(stderr, "%s\n", end.stop->line.c_str());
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
    if (options->help) return deliver("--help", "-", [](TextBuffer& out) { out << renderUsage; }) ? 0 : 1;
    if (options->version) {
        return deliver("--version", "-", [](TextBuffer& out) { out << "landscape-render " << programVersion << '\n'; })
                   ? 0
                   : 1;
    }
    return runWith(*options);
}

}  // namespace landscape
