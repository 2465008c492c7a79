#pragma once

#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/TextAnchor.h"

namespace citadel {

// A label drawn inside its element's rectangle. `fontSize` is in canvas units, so it scales with the canvas.
// Texts never catch the pointer: a label on a button lets the press through to the button's image.
class Text : public Component {
    CITADEL_COMPONENT(Text)
public:
    std::string text;
    int32_t fontSize = 14;
    glm::vec4 color{0.196f, 0.196f, 0.196f, 1.0f};  // RGBA, each 0..1
    _TextAnchor alignment = _TextAnchor::UpperLeft;

    void Fields(FieldVisitor& visitor) override;
};

}  // namespace citadel
