#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"

namespace citadel {

// A coloured rectangle filling its element, optionally showing a sprite the front end knows by name. Only the
// left `fillAmount` of the rectangle is drawn (bars, cooldowns). With `raycastTarget` the element catches the
// pointer: the event system hits it (whatever its alpha) and it hides what is drawn below it from the pointer.
class Image : public Component {
    CITADEL_COMPONENT(Image)
public:
    glm::vec4 color{1.0f};  // RGBA, each 0..1
    std::string sprite;     // empty: a plain rectangle
    float fillAmount = 1;   // 0..1
    bool raycastTarget = true;

    void Fields(FieldVisitor& visitor) override;
};

}  // namespace citadel
