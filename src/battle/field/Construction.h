#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace citadel {

// A tower being built or upgraded is `Constructing`, one being sold `Deconstructing`; either way it does not act.
enum class _Construction : int32_t { None = 0, Constructing = 1, Deconstructing = 2 };

inline std::span<const char* const> EnumNames(_Construction) {
    static constexpr std::array<const char*, 3> names{"None", "Constructing", "Deconstructing"};
    return names;
}

}  // namespace citadel
