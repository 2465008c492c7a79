#pragma once

#include "platform/engine/Component.h"

namespace citadel {

// Ends its object's appearance `duration` seconds of game time after each enable: back to the object pool, or
// destroyed when it is not pooled. An object enabled again starts its wait over.
class SelfDeactivator : public Component {
    CITADEL_COMPONENT(SelfDeactivator)
public:
    bool useObjectPool = true;
    float duration = 1;  // seconds

    void Fields(FieldVisitor& visitor) override;
    void OnEnable() override;

private:
    Routine DeactivateAfter(float seconds);
};

}  // namespace citadel
