#pragma once

#include "platform/engine/Component.h"

namespace citadel {

// Reports an app activation to the social network when the main menu opens.
class facebookCheck : public Component {
    CITADEL_COMPONENT(facebookCheck)
private:
    void Start() override;
};

}  // namespace citadel
