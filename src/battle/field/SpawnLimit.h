#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace citadel {

// `Finite`: the authored wave list, then victory. `Infinite`: generated waves without end and no victory.
enum class _SpawnLimit : int32_t { Finite = 0, Infinite = 1 };

inline std::span<const char* const> EnumNames(_SpawnLimit) {
    static constexpr std::array<const char*, 2> names{"Finite", "Infinite"};
    return names;
}

}  // namespace citadel
