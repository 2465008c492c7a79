#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace citadel {

// What may be built on the tile under the cursor. `NoPlatform` also stands for a tile that is already taken.
enum class _TileStatus : int32_t { NoPlatform = 0, Available = 1, Unavailable = 2, Blocked = 3, NotInBuildPhase = 4 };

inline std::span<const char* const> EnumNames(_TileStatus) {
    static constexpr std::array<const char*, 5> names{"NoPlatform", "Available", "Unavailable", "Blocked",
                                                      "NotInBuildPhase"};
    return names;
}

}  // namespace citadel
