#pragma once

#include "platform/engine/Component.h"

namespace citadel {

// Shows "v " and the application's version in its own text.
class verControl : public Component {
    CITADEL_COMPONENT(verControl)
private:
    void Start() override;
};

}  // namespace citadel
