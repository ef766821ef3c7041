// landscape-render: runs the whole program headless, the typed lines given
// on the command line, and writes what it showed to files.
#include "app/render_tool/render_tool.h"

#ifdef _WIN32
// clang-format off
#include <windows.h>  // before shellapi.h, which needs its declarations
#include <shellapi.h>
// clang-format on
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string utf8(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string converted(length > 0 ? static_cast<std::size_t>(length - 1) : 0, '\0');
    if (length > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, converted.data(), length, nullptr, nullptr);
    return converted;
}

}  // namespace

// The arguments main receives are in the ANSI code page, which changes every
// character it cannot hold: the command line is taken as the system keeps
// it, UTF-16, and passed on in UTF-8, as a POSIX system would.
int main() {
    // The C runtime's text mode would write every "\n" as "\r\n": the
    // outputs must be the same bytes as everywhere else.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; wide && i < count; ++i) arguments.push_back(utf8(wide[i]));
    LocalFree(wide);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return landscape::runRenderTool(static_cast<int>(arguments.size()), argv.data());
}

#else

int main(int argc, char** argv) { return landscape::runRenderTool(argc, argv); }

#endif
