#include "app/render_tool/options.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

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
    "  --              end of the options\n"
    "Each option is given once. Only one output may go to standard output ('-',\n"
    "/dev/stdout); it comes after the screen's rows. Two outputs may not name one\n"
    "file. Files are replaced only once every output is written whole, or not at all.\n"
    "Exit status: 0, or 1 after an error stop or a failed write, 2 for a usage error.\n"
    "Manual: man landscape-render\n";

namespace {

// Exactly one character is accepted, so "08", "+4" and "10" all fail on size. For "4" the result
// is '4' - '0' = 4.
std::optional<int> parseScale(std::string_view text) {
    if (text.size() != 1 || text[0] < '2' || text[0] > '8') return std::nullopt;
    return text[0] - '0';
}

enum class Takes { Nothing, Line, File, Scale };

struct OptionName {
    std::string_view name;
    Takes takes;
};

constexpr OptionName knownOptions[] = {
    {"--seed", Takes::Line},      {"--levels", Takes::Line},  {"--heights", Takes::File},
    {"--png", Takes::File},       {"--mesh", Takes::File},    {"--scale", Takes::Scale},
    {"--screen", Takes::Nothing}, {"--help", Takes::Nothing}, {"--version", Takes::Nothing},
};

const OptionName* optionNamed(std::string_view argument) {
    if (argument == "-h") argument = "--help";
    for (const OptionName& option : knownOptions) {
        if (option.name == argument) return &option;
    }
    return nullptr;
}

// A line end would end the typed line early and type the rest at the next prompt.
bool holdsLineEnd(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// The value of `option` stored; false with `error` set when it is no good.
bool take(RenderOptions& options, std::string_view option, std::string_view value, std::string& error) {
    if (option == "--seed") options.seedLine = value;
    if (option == "--levels") options.levelsLine = value;
    if (option == "--heights") options.heightsPath = std::string(value);
    if (option == "--png") options.pngPath = std::string(value);
    if (option == "--mesh") options.meshPath = std::string(value);
    if (option == "--scale") {
        const auto scale = parseScale(value);
        if (!scale) {
            error = "--scale takes a whole number from 2 to 8";
            return false;
        }
        options.pngScale = *scale;
    }
    return true;
}

void setFlag(RenderOptions& options, std::string_view option) {
    if (option == "--screen") options.printScreen = true;
    if (option == "--help") options.help = true;
    if (option == "--version") options.version = true;
}

}  // namespace

std::optional<RenderOptions> parseRenderOptions(int argc, char** argv, std::string& error) {
    RenderOptions options;
    std::vector<std::string_view> given;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        const OptionName* option = optionsEnded ? nullptr : optionNamed(argument);
        if (!option) {
            const bool looksLikeOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
            error =
                std::string(looksLikeOption ? "unknown option '" : "unexpected argument '") + printable(argument) + "'";
            return std::nullopt;
        }
        const std::string_view name = option->name;
        if (option->takes != Takes::Nothing && i + 1 >= argc) {
            error = "option " + std::string(name) + " needs a value";
            return std::nullopt;
        }
        if (std::find(given.begin(), given.end(), name) != given.end()) {
            error = "option " + std::string(name) + " is given twice";
            return std::nullopt;
        }
        given.push_back(name);
        if (option->takes == Takes::Nothing) {
            setFlag(options, name);
            continue;
        }
        const std::string_view value = argv[++i];
        if (option->takes == Takes::File && value.empty()) {
            error = "option " + std::string(name) + " needs a file name, not an empty one";
            return std::nullopt;
        }
        if (option->takes == Takes::Line && holdsLineEnd(value)) {
            error = "option " + std::string(name) + " takes one line, without a line end";
            return std::nullopt;
        }
        if (!take(options, name, value, error)) return std::nullopt;
    }
    if (options.pngScale != 1 && !options.pngPath) {
        error = "--scale needs --png";
        return std::nullopt;
    }
    return options;
}

}  // namespace landscape
