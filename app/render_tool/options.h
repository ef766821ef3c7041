#pragma once
// The batch tool's command line.

#include <optional>
#include <string>
#include <string_view>

namespace landscape {

struct RenderOptions {
    std::string seedLine;    // typed at the seed prompt; empty when not given
    std::string levelsLine;  // typed at the level prompt
    bool printScreen = false;
    std::optional<std::string> heightsPath;  // "-" is standard output
    std::optional<std::string> pngPath;
    int pngScale = 1;
    bool help = false;
};

extern const char* const renderUsage;

// An argument quoted in a message, anything unprintable made harmless.
std::string printable(std::string_view text);

// The options, or nothing with `error` set to a one-line reason.
std::optional<RenderOptions> parseRenderOptions(int argc, char** argv, std::string& error);

}  // namespace landscape
