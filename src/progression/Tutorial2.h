#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class GameObject;

// The first tutorial's guided sequence: each press of the next button moves through its seventeen panels; the
// fifteenth marks the tutorial done, so the main menu's play button leads to the level select from then on.
class Tutorial2 : public Component {
    CITADEL_COMPONENT(Tutorial2)
public:
    static constexpr int doneCount = 15;

    std::vector<Ref<GameObject>> ListTT;  // 17 panels
    int ClickCount = 0;
    Ref<GameObject> nextButton;

    void Fields(FieldVisitor& visitor) override;

    void BtnFc();

private:
    void OnEnable() override;
    void OnDisable() override;
    void Show(int index, bool shown);

    Subscription nextClick;
};

}  // namespace citadel
