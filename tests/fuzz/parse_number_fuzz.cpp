// Any text read as a number: no crash, no sanitizer report, and a finite
// value that formats.
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "numbers/format_number.h"
#include "numbers/parse_number.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const landscape::Extended value = landscape::parseNumber(text);
    if (!value.isFinite()) std::abort();
    (void)landscape::formatNumber(value);
    return 0;
}
