#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace citadel {

// When the spawn manager starts the next wave. The misspelt `Continous` is the name content files use.
enum class _SpawnMode : int32_t { Continous = 0, WaveCleared = 1, Round = 2 };

inline std::span<const char* const> EnumNames(_SpawnMode) {
    static constexpr std::array<const char*, 3> names{"Continous", "WaveCleared", "Round"};
    return names;
}

}  // namespace citadel
