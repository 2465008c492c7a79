#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace citadel {

// How a unit picks its target among the candidates in range. The order is the order the tower panel cycles through.
enum class _TargetPriority : int32_t { Nearest = 0, Weakest = 1, Toughest = 2, First = 3, Random = 4 };

inline std::span<const char* const> EnumNames(_TargetPriority) {
    static constexpr std::array<const char*, 5> names{"Nearest", "Weakest", "Toughest", "First", "Random"};
    return names;
}

}  // namespace citadel
