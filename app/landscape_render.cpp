// landscape-render: runs the whole program headless, the typed lines given
// on the command line, and writes what it showed to files.
#include "app/render_tool/render_tool.h"

int main(int argc, char** argv) { return landscape::runRenderTool(argc, argv); }
