#pragma once
// Every grid point is drawn three times, once in each family of lines, from
// the same landscape coordinates; its projection is worked out once and
// remembered. The projection is a pure function of those coordinates (the
// view constants stay fixed for the run), so the picture is the same.

#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "control/numeric.h"

namespace landscape {

struct Projection {
    Real XV, YV, ZV;  // what the view leaves in the point's coordinates
    Real PX, PY;      // the projected pixel position
};

class ProjectionCache {
public:
    ProjectionCache() : slots_(slotCount) {}

    std::optional<Projection> find(Real XV, Real YV, Real ZV) const {
        const Key key = keyOf(XV, YV, ZV);
        for (std::size_t i = indexOf(key), probes = 0; probes < maxProbes; i = (i + 1) & mask, ++probes) {
            const Slot& slot = slots_[i];
            if (!slot.used) return std::nullopt;
            if (slot.key == key) return slot.projection;
        }
        return std::nullopt;
    }

    void insert(Real XV, Real YV, Real ZV, const Projection& projection) {
        const Key key = keyOf(XV, YV, ZV);
        for (std::size_t i = indexOf(key), probes = 0; probes < maxProbes; i = (i + 1) & mask, ++probes) {
            Slot& slot = slots_[i];
            if (!slot.used) {
                slot = {key, projection, true};
                return;
            }
        }
        // Full around here: the point is simply worked out again next time.
    }

private:
    // Room for all 8385 points of the largest grid and the sea crossings.
    static constexpr std::size_t slotCount = 1u << 15;
    static constexpr std::size_t mask = slotCount - 1;
    static constexpr std::size_t maxProbes = 64;

    struct Key {
        std::uint32_t x, y, z;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Slot {
        Key key{};
        Projection projection{};
        bool used = false;
    };

    static Key keyOf(Real XV, Real YV, Real ZV) {
        return {std::bit_cast<std::uint32_t>(XV), std::bit_cast<std::uint32_t>(YV),
                std::bit_cast<std::uint32_t>(ZV)};
    }
    static std::size_t indexOf(const Key& key) {
        std::uint64_t h = key.x * 0x9E3779B97F4A7C15ull;
        h ^= (h >> 29) + key.y * 0xC2B2AE3D27D4EB4Full;
        h ^= (h >> 31) + key.z * 0x165667B19E3779F9ull;
        return static_cast<std::size_t>(h ^ (h >> 32)) & mask;
    }

    std::vector<Slot> slots_;
};

}  // namespace landscape
