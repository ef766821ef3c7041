#pragma once
// Error numbers of the checks, and the internal signal that a check failed.

#include <cstdint>

namespace landscape {

enum class ErrorNumber : std::uint8_t {
    InvalidArgument = 5,
    Overflow = 6,
    SubscriptOutOfRange = 9,
    DivisionByZero = 11,
};

// Thrown where a check fails; the driver catches it and makes the stop
// (stopWithError), so the deepest check needs no access to the console.
// Nothing visible happens between the throw and the stop.
struct FailedCheck {
    ErrorNumber number;
};

[[noreturn]] inline void failCheck(ErrorNumber number) { throw FailedCheck{number}; }

}  // namespace landscape
