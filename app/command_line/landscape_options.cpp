#include "app/command_line/landscape_options.h"

#include <string_view>

#include "app/command_line/printable.h"
#include "landscape_version.h"

namespace landscape {
namespace {

constexpr const char* usage =
    "usage: landscape [-h | --help | --version] [--]\n"
    "Grows a random fractal landscape and draws it, on an interactive terminal of\n"
    "at least 80 x 24: type a seed and Enter, then the number of levels (0 to 7)\n"
    "and Enter; any key ends the program once the picture is complete.\n"
    "  -h, --help  show this text and exit\n"
    "  --version   show the version and exit\n"
    "Environment: LANDSCAPE_GRAPHICS chooses how the picture is shown: kitty\n"
    "(kitty graphics), sixel (sixel graphics), unicode (braille characters) or\n"
    "blocks (half-block characters, for fonts without braille). In a locale that\n"
    "is not UTF-8 the characters are ASCII. For scripts, see landscape-render.\n"
    "Manual: man landscape\n";

}  // namespace

std::optional<CommandLineAnswer> answerLandscapeCommandLine(int argc, char** argv) {
    bool help = false, version = false, optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            help = true;
        } else if (!optionsEnded && argument == "--version") {
            version = true;
        } else {
            const bool looksLikeOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
            const char* what = looksLikeOption ? "unknown option" : "unexpected argument";
            return CommandLineAnswer{2, "", "",
                                     std::string("landscape: ") + what + " '" + printable(argument) + "' (see --help)"};
        }
    }
    if (help) return CommandLineAnswer{0, usage, "--help", ""};
    if (version) return CommandLineAnswer{0, std::string("landscape ") + programVersion + "\n", "--version", ""};
    return std::nullopt;
}

}  // namespace landscape
