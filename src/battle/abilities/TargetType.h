#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace citadel {

// Which units an ability aimed at a single unit may pick: creeps, towers or either.
enum class _TargetType : int32_t { Hostile = 0, Friendly = 1, Hybrid = 2 };

inline std::span<const char* const> EnumNames(_TargetType) {
    static constexpr std::array<const char*, 3> names{"Hostile", "Friendly", "Hybrid"};
    return names;
}

}  // namespace citadel
