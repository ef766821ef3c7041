#pragma once
// Numbers as a typed line gives them.

#include <string_view>

#include "numbers/extended.h"

namespace landscape {

// The number the text begins with (decimal with optional exponent, or
// &H/&O/&Q/&B/& prefixed); 0 when it begins with none or breaks a limit.
Extended parseNumber(std::string_view text);

}  // namespace landscape
