/*
 * Cuts a rectangle to a clip area, moving its texture coordinates in proportion.
 */
#include "app/InterfaceQuad.h"

#include <glm/common.hpp>

namespace citadel {

InterfaceQuad InterfaceQuad::ClippedTo(const RectTransform::Rect& clip) const {
    InterfaceQuad clipped = *this;
    clipped.min = glm::max(min, clip.min);
    clipped.max = glm::min(max, clip.max);
    const glm::vec2 span = max - min;
    if (span.x <= 0.0f || span.y <= 0.0f) return clipped;
    // For x from 0 to 10 with u from 0 to 1, a clip starting at 2 gives u = 0.2. Zero spans
    // returned above.
    const glm::vec2 uvPerPixel = (uvMax - uvMin) / span;
    clipped.uvMin = uvMin + (clipped.min - min) * uvPerPixel;
    clipped.uvMax = uvMax - (max - clipped.max) * uvPerPixel;
    return clipped;
}

bool InterfaceQuad::IsEmpty() const { return max.x <= min.x || max.y <= min.y || color.a <= 0.0f; }

}  // namespace citadel
