// landscape-render: runs the whole program headless, the typed lines given
// on the command line, and writes what it showed to files.
#include "app/render_tool/render_tool.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    // The C runtime's text mode would write every "\n" as "\r\n": the
    // outputs must be the same bytes as everywhere else.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    return landscape::runRenderTool(argc, argv);
}
