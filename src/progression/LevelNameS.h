#pragma once

#include "platform/engine/Component.h"

namespace citadel {

// Shows the running level's name as the level list spells it ("Level 12", "Level 05 EndLess") in its own text.
class LevelNameS : public Component {
    CITADEL_COMPONENT(LevelNameS)
private:
    void Awake() override;
};

}  // namespace citadel
