#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace citadel {

// Which creeps a tower may aim at: both kinds, flying ones only or walking ones only.
enum class _TargetMode : int32_t { Hybrid = 0, Air = 1, Ground = 2 };

inline std::span<const char* const> EnumNames(_TargetMode) {
    static constexpr std::array<const char*, 3> names{"Hybrid", "Air", "Ground"};
    return names;
}

}  // namespace citadel
