#pragma once
// Numbers as texts: the form the console prints them in, and the forms a
// typed line is read in.

#include <string>
#include <string_view>

#include "numbers/extended.h"

namespace landscape {

// A sign place ("-" or a blank), the digits, and a blank. An infinite value
// or NaN fails the check with error 6.
std::string formatNumber(Extended x);

// The number the text begins with (decimal with optional exponent, or
// &H/&O/&Q/&B/& prefixed); 0 when it begins with none or breaks a limit.
Extended parseNumber(std::string_view text);

}  // namespace landscape
