#pragma once

#include <string>
#include <string_view>

namespace landscape {

// An argument quoted in a message, anything unprintable made harmless.
std::string printable(std::string_view text);

}  // namespace landscape
