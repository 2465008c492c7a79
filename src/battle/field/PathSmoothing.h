/*
 * Gives the smoothing switch its two values and their names, ordered so that a value indexes its
 * name.
 */
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace citadel {

enum class _PathSmoothing : int32_t { Off = 0, On = 1 };

inline std::span<const char* const> EnumNames(_PathSmoothing) {
    static constexpr std::array<const char*, 2> names = {"Off", "On"};
    return names;
}

}  // namespace citadel
