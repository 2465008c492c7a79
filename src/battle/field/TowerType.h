#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace citadel {

// What a tower does in play; the build list, the tower view and the tower routines all branch on it.
enum class _TowerType : int32_t { Turret = 0, AOE = 1, Support = 2, Resource = 3, Mine = 4, Block = 5 };

inline std::span<const char* const> EnumNames(_TowerType) {
    static constexpr std::array<const char*, 6> names{"Turret", "AOE", "Support", "Resource", "Mine", "Block"};
    return names;
}

}  // namespace citadel
