#include "app/command_line/printable.h"

namespace landscape {

std::string printable(std::string_view text) {
    std::string shown;
    for (const char c : text) shown += (c >= 32 && c <= 126) ? c : '?';
    return shown;
}

}  // namespace landscape
