#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace citadel {

// Point-and-build: tap a tile, then choose a tower. Drag-and-drop: drag a tower from its button onto the map.
enum class _BuildMode : int32_t { PointNBuild = 0, DragNDrop = 1 };

inline std::span<const char* const> EnumNames(_BuildMode) {
    static constexpr std::array<const char*, 2> names{"PointNBuild", "DragNDrop"};
    return names;
}

}  // namespace citadel
