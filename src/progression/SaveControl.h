#pragma once

#include "platform/engine/Component.h"

namespace citadel {

// Marks the object that holds the cloud-save screen's scripts; it does nothing of its own, so that a scene naming
// it loads as authored.
class SaveControl : public Component {
    CITADEL_COMPONENT(SaveControl)
};

}  // namespace citadel
