#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class GameObject;

// A one-page tutorial overlay: shown when created, and its done button marks the tutorial finished.
class tutorialScript : public Component {
    CITADEL_COMPONENT(tutorialScript)
public:
    Ref<GameObject> TutorialCanvas;
    Ref<GameObject> doneButton;

    void Fields(FieldVisitor& visitor) override;

    void DoneTutorial();

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Subscription doneClick;
};

}  // namespace citadel
