#pragma once

#include "platform/engine/Component.h"

namespace citadel {

// Reports a battle scene to analytics as the current screen, named by its level, of class "Ingame".
class FireBaseCheck : public Component {
    CITADEL_COMPONENT(FireBaseCheck)
private:
    void Start() override;
};

}  // namespace citadel
