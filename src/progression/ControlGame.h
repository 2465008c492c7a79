#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace citadel {

class GameObject;

// Keeps the screen from dimming for the rest of the session and shows its object `okok` before the first frame.
class ControlGame : public Component {
    CITADEL_COMPONENT(ControlGame)
public:
    Ref<GameObject> okok;

    void Fields(FieldVisitor& visitor) override { visitor.Field("okok", okok); }

private:
    void Awake() override;
    void Start() override;
};

}  // namespace citadel
