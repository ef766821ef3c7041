#pragma once

#include <string>
#include <string_view>

namespace landscape {

// An argument quoted in a message, made harmless: every byte of a control
// character, a line or paragraph separator, a bidirectional control or
// invalid UTF-8 becomes '?'. Other characters stay as they are where
// `utf8` (the terminal shows UTF-8); elsewhere only printable ASCII does.
std::string printable(std::string_view text, bool utf8);
// The same for the locale the environment names (LC_ALL, LC_CTYPE, LANG).
std::string printable(std::string_view text);

}  // namespace landscape
