#pragma once
// The batch tool's command line.

#include <optional>
#include <string>
#include <string_view>

#include "app/command_line/printable.h"

namespace landscape {

struct RenderOptions {
    std::string seedLine;    // typed at the seed prompt; empty when not given
    std::string levelsLine;  // typed at the level prompt
    bool printScreen = false;
    std::optional<std::string> heightsPath;  // "-" is standard output
    std::optional<std::string> pngPath;
    std::optional<std::string> meshPath;
    int pngScale = 1;
    bool help = false;
    bool version = false;
};

extern const char* const renderUsage;

// The options, or nothing with `error` set to a one-line reason.
std::optional<RenderOptions> parseRenderOptions(int argc, char** argv, std::string& error);

}  // namespace landscape
