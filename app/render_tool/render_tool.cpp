#include "app/render_tool/render_tool.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/command_line/answer.h"
#include "app/render_tool/options.h"
#include "app/render_tool/output_set.h"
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

// The outputs asked for, in the order they are written: the screen's rows
// first on standard output.
std::vector<OutputSet::Request> requestsOf(const RenderOptions& options) {
    std::vector<OutputSet::Request> requests;
    if (options.printScreen) requests.push_back({"--screen", "-", false, true});
    if (options.heightsPath) requests.push_back({"--heights", *options.heightsPath});
    if (options.meshPath) requests.push_back({"--mesh", *options.meshPath});
    if (options.pngPath) requests.push_back({"--png", *options.pngPath, true});
    return requests;
}

// Each output delivered, then all put in place; false when any failed (each
// failure told in one line).
bool writeOutputs(OutputSet& outputs, const RenderOptions& options, const ScriptedPlatform& platform,
                  const RunState& run) {
    bool written = true;
    const auto deliver = [&](const char* option, const std::function<void(TextBuffer&)>& fill) {
        if (const auto failure = outputs.deliver(option, fill)) {
            report(*failure);
            written = false;
        }
    };
    if (options.printScreen)
        deliver("--screen", [&](TextBuffer& out) { writeScreenText(platform.lastTextScreen(), out); });
    if (options.heightsPath) deliver("--heights", [&](TextBuffer& out) { writeHeights(run.grid, out); });
    if (options.meshPath) deliver("--mesh", [&](TextBuffer& out) { writeObj(buildMesh(run.grid), out); });
    if (options.pngPath) {
        std::vector<std::uint8_t> png;
        try {
            png = encodePng(run.graphics, options.pngScale);
            deliver("--png", [&](TextBuffer& out) {
                out << std::string_view(reinterpret_cast<const char*>(png.data()), png.size());
            });
        } catch (const std::exception& failure) {
            report(outputs.fail("--png", failure.what()));
            written = false;
        }
    }
    for (const std::string& failure : outputs.finish()) {
        report(failure);
        written = false;
    }
    return written;
}

int runWith(const RenderOptions& options) {
    OutputSet outputs(requestsOf(options));
    if (const auto clash = outputs.clash()) {
        report(*clash + " (see --help)");
        return 2;
    }
    if (const auto refusal = outputs.refusal()) {
        report(*refusal);
        return 1;
    }
    ScriptedPlatform platform({options.seedLine, options.levelsLine});
    RunState run(platform);
    const ProgramEnd end = runProgram(run);
    bool written = true;
    if (end.pictureShown) {
        written = writeOutputs(outputs, options, platform, run);
    } else if (options.printScreen) {
        // No picture: only the screen's rows, and no file changes.
        if (const auto failure = outputs.deliver(
                "--screen", [&](TextBuffer& out) { writeScreenText(platform.lastTextScreen(), out); })) {
            report(*failure);
            written = false;
        }
    }
    if (end.stop) {
        std::fprintf(stderr, "%s\n", end.stop->line.c_str());
        return 1;
    }
    return written ? 0 : 1;
}

// --help and --version: their text on standard output.
int answer(std::string_view option, std::string_view text) {
    return writeAnswer("landscape-render", option, text) ? 0 : 1;
}

}  // namespace

int runRenderTool(int argc, char** argv) {
    prepareExtendedArithmetic();
    prepareOutputs();
    if (argc < 2) {
        std::fputs(renderUsage, stderr);
        return 2;
    }
    std::string error;
    const auto options = parseRenderOptions(argc, argv, error);
    if (!options) {
        report(error + " (see --help)");
        return 2;
    }
    if (options->help) return answer("--help", renderUsage);
    if (options->version) return answer("--version", std::string("landscape-render ") + programVersion + "\n");
    return runWith(*options);
}

}  // namespace landscape
