/*
 * Turns an anchor into its name or its position fractions, both relying on the enum's row-by-row
 * numbering.
 */
#include "platform/engine/TextAnchor.h"

#include <array>

namespace citadel {

std::span<const char* const> EnumNames(_TextAnchor) {
    // Must stay in the order of the enum's values.
    static constexpr std::array<const char*, 9> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
    return names;
}

glm::vec2 AnchorFraction(_TextAnchor anchor) {
    const int index = static_cast<int>(anchor);
    if (index < 0 || index > 8) return {0.0f, 1.0f};  // an unknown number reads as the default, upper left
    // LowerCenter is 7: column 1 gives 0.5, row 2 gives 0, so (0.5, 0).
    return {static_cast<float>(index % 3) * 0.5f, 1.0f - static_cast<float>(index / 3) * 0.5f};
}

}  // namespace citadel
