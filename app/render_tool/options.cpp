#include "app/render_tool/options.h"

#include <string_view>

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
    "Only one output may go to standard output ('-', /dev/stdout); it comes after\n"
    "the screen's rows. Two outputs may not name one file. Files are replaced only\n"
    "once every output is written whole, or not at all.\n"
    "Exit status: 0, or 1 after an error stop or a failed write, 2 for a usage error.\n"
    "Manual: man landscape-render\n";

namespace {

std::optional<int> parseScale(std::string_view text) {
    if (text.size() != 1 || text[0] < '2' || text[0] > '8') return std::nullopt;
    return text[0] - '0';
}

}  // namespace

std::optional<RenderOptions> parseRenderOptions(int argc, char** argv, std::string& error) {
    RenderOptions options;
    bool scaleGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        const bool takesValue = option == "--seed" || option == "--levels" ||
                                option == "--heights" || option == "--png" || option == "--scale" ||
                                option == "--mesh";
        if (takesValue && i + 1 >= argc) {
            error = "option " + printable(option) + " needs a value";
            return std::nullopt;
        }
        if (option == "--seed") {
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
            options.help = true;
        } else if (option == "--version") {
            options.version = true;
        } else {
            error = "unknown option '" + printable(option) + "'";
            return std::nullopt;
        }
    }
    if (scaleGiven && !options.pngPath) {
        error = "--scale needs --png";
        return std::nullopt;
    }
    return options;
}

}  // namespace landscape
