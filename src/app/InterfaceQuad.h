#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/RectTransform.h"

namespace citadel {

// One rectangle of the interface as the renderer draws it, in screen pixels from the bottom-left corner: a plain
// colour, a glyph of the font atlas, or a procedural icon. Laid out as the renderer's vertex attributes read it.
struct InterfaceQuad {
    static constexpr float kPlain = 0;
    static constexpr float kGlyph = 1;      // `uvMin` / `uvMax`: font atlas coordinates at `min` / `max`
    static constexpr float kFirstIcon = 2;  // `uvMin` / `uvMax`: the icon's own square from -1 to 1
    static constexpr int kIconShapes = 6;

    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    glm::vec4 color{1.0f};
    float kind = kPlain;

    // The part inside `clip` with its coordinates cut to match; empty when they do not overlap.
    InterfaceQuad ClippedTo(const RectTransform::Rect& clip) const;
    // Nothing to draw: no area or fully transparent.
    bool IsEmpty() const;
};

}  // namespace citadel
