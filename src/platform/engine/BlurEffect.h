#pragma once

#include "platform/engine/Component.h"

namespace citadel {

// Render data for a screen blur of the world under a camera: the front end blurs what the camera on the same
// object sees by `blurSize` (in pixels of a 1080-pixel-high screen) while the component is enabled and the size
// is above 0. The interface is drawn sharp on top.
class BlurEffect : public Component {
    CITADEL_COMPONENT(BlurEffect)
public:
    float blurSize = 0;

    void Fields(FieldVisitor& visitor) override;
};

}  // namespace citadel
