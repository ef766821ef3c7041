#pragma once
// Numbers as the console prints them.

#include <string>

#include "numbers/extended.h"

namespace landscape {

// A sign place ("-" or a blank), the digits, and a blank. An infinite value
// or NaN fails the check with error 6.
std::string formatNumber(Extended x);

}  // namespace landscape
