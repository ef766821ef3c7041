#pragma once
// A value's bits seen as another type of the same size. Some C++ libraries
// (emscripten's among them) have no std::bit_cast yet; both compilers this
// project builds with have the builtin it is made of.

#include <type_traits>

namespace landscape {

template <typename To, typename From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To bitCast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace landscape
