/*
 * Pairs a three-value state enum with its names, ordered so that each value indexes its own.
 */
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace citadel {

enum class _GameState : int32_t { Play = 0, Pause = 1, Over = 2 };

inline std::span<const char* const> EnumNames(_GameState) {
    static constexpr std::array<const char*, 3> names = {"Play", "Pause", "Over"};
    return names;
}

}  // namespace citadel
