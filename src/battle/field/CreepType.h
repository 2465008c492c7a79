#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace citadel {

// What a creep does besides walking: `Offense` creeps attack towers in range, `Support` creeps buff the creeps
// around them.
enum class _CreepType : int32_t { Default = 0, Offense = 1, Support = 2 };

inline std::span<const char* const> EnumNames(_CreepType) {
    static constexpr std::array<const char*, 3> names{"Default", "Offense", "Support"};
    return names;
}

}  // namespace citadel
