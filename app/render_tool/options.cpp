/*
 * Parses the batch tool's arguments in one pass into a RenderOptions, then checks the rules that
 * involve more than one option. The first problem found sets the error text and ends the parse
 * with nothing. No output is opened here, though comparing two output paths does look at the file
 * system.
 */
#include "app/render_tool/options.h"

#include <iterator>
#include <string_view>

#include "app/render_tool/output_file.h"

namespace landscape {

const char* const renderUsage =
    "usage: landscape-render [--seed TEXT] [--levels TEXT] [--screen] [--heights FILE]\n"
    "                        [--png FILE [--scale K]] [--mesh FILE]\n"
    "       landscape-render -h | --help | --version\n"
    "  --seed TEXT     the line typed at the seed prompt (default: an empty line)\n"
    "  --levels TEXT   the line typed at the level prompt (default: an empty line)\n"
    "  --screen        print the text screen's 25 rows as they stand at the end,\n"
    "                  or when the picture replaces them\n"
    "  --heights FILE  write 'X Y height' for every grid point ('-': standard output)\n"
    "  --png FILE      write the picture as a 320 x 200 palette PNG ('-': standard output)\n"
    "  --scale K       with --png: a 320K x 240K view in the display's 4:3 shape (K 2..8)\n"
    "  --mesh FILE     write the grid as a Wavefront OBJ triangle mesh, land and sea\n"
    "                  as two groups ('-': standard output)\n"
    "  -h, --help      show this text and exit\n"
    "  --version       show the version and exit\n"
    "Only one output may be '-'; it comes after the screen's rows.\n"
    "A file is replaced only once it is written whole; two outputs may not name one file.\n"
    "Exit status: 0, or 1 after an error stop or a failed write, 2 for a usage error.\n"
    "Manual: man landscape-render\n";

namespace {

// Exactly one character is accepted, so "08", "+4" and "10" all fail on size. For "4" the result
// is '4' - '0' = 4.
std::optional<int> parseScale(std::string_view text) {
    if (text.size() != 1 || text[0] < '2' || text[0] > '8') return std::nullopt;
    return text[0] - '0';
}

// Two outputs to one place would overwrite each other, or run together on
// standard output with nothing to tell where one ends. The screen's rows
// may come before one of them: they are always 25 lines.
std::optional<std::string> outputClash(const RenderOptions& options) {
    // The path is a reference into the caller's options, so the table must not outlive them.
    struct Output {
        const char* option;
        const std::optional<std::string>& path;
    };
    const Output outputs[] = {
        {"--heights", options.heightsPath}, {"--png", options.pngPath}, {"--mesh", options.meshPath}};
    for (std::size_t i = 0; i < std::size(outputs); ++i) {
        // Starting at i + 1 compares each pair once: heights with png, heights with mesh, png with
        // mesh.
        for (std::size_t j = i + 1; j < std::size(outputs); ++j) {
            const Output& a = outputs[i];
            const Output& b = outputs[j];
            if (!a.path || !b.path) continue;
            const std::string both = std::string(a.option) + " and " + b.option;
            if (*a.path == "-" && *b.path == "-") return both + " both write to standard output";
            // A "-" must not reach sameFile, which would take it for a file of that name. One
            // output to "-" beside one to a file is no clash.
            if (*a.path != "-" && *b.path != "-" && sameFile(*a.path, *b.path)) return both + " name the same file";
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<RenderOptions> parseRenderOptions(int argc, char** argv, std::string& error) {
    RenderOptions options;
    bool scaleGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Must list each option whose branch below reads argv[++i]: the check that follows is what
        // keeps that read inside the array.
        const bool takesValue = option == "--seed" || option == "--levels" ||
                                option == "--heights" || option == "--png" || option == "--scale" ||
                                option == "--mesh";
        if (takesValue && i + 1 >= argc) {
            error = "option " + printable(option) + " needs a value";
            return std::nullopt;
        }
        if (option == "--seed") {
            // The next argument is taken whatever it looks like: in "--seed --screen" the seed
            // line is "--screen" and no screen is asked for. When an option is repeated, the last
            // value stands.
            options.seedLine = argv[++i];
        } else if (option == "--levels") {
            options.levelsLine = argv[++i];
        } else if (option == "--heights") {
            options.heightsPath = argv[++i];
        } else if (option == "--mesh") {
            options.meshPath = argv[++i];
        } else if (option == "--png") {
            options.pngPath = argv[++i];
        } else if (option == "--scale") {
            const auto scale = parseScale(argv[++i]);
            if (!scale) {
                error = "--scale takes a whole number from 2 to 8";
                return std::nullopt;
            }
            options.pngScale = *scale;
            scaleGiven = true;
        } else if (option == "--screen") {
            options.printScreen = true;
        } else if (option == "--help" || option == "-h") {
            // Only noted, so that parsing goes on: an unknown option later in the line, or a clash
            // of outputs, is still an error even with --help.
            options.help = true;
        } else if (option == "--version") {
            options.version = true;
        } else {
            error = "unknown option '" + printable(option) + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop because --scale may come before its --png.
    if (scaleGiven && !options.pngPath) {
        error = "--scale needs --png";
        return std::nullopt;
    }
    if (const auto clash = outputClash(options)) {
        error = *clash;
        return std::nullopt;
    }
    return options;
}

}  // namespace landscape
