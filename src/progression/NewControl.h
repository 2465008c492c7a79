#pragma once

#include "platform/engine/Component.h"

namespace citadel {

// Runs the short first-run initialisation when its screen is created; it does nothing else.
class NewControl : public Component {
    CITADEL_COMPONENT(NewControl)
private:
    void Awake() override;
};

}  // namespace citadel
