#pragma once
// The bytes the maker wrote (built_projections_data.cpp in the build
// folder): the known points' compact form.

#include <cstddef>
#include <cstdint>

namespace landscape::built {

extern const std::uint8_t knownPoints[];
extern const std::size_t knownPointsSize;  // 0: the build kept none

}  // namespace landscape::built
