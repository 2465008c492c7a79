#pragma once

#include <cstdint>
#include <span>

#include <glm/vec2.hpp>

namespace citadel {

// Where content sits inside a rectangle: texts inside their element, children inside a layout group.
enum class _TextAnchor : int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

std::span<const char* const> EnumNames(_TextAnchor);

// The anchor as fractions of the free space left of / below the content: (0, 0) lower left, (1, 1) upper right.
glm::vec2 AnchorFraction(_TextAnchor anchor);

}  // namespace citadel
