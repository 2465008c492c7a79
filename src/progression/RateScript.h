#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class GameObject;
class Text;

// The rate-the-game offer: opening the game's store page once pays 200 Gear. The reward label shows only while the
// remote setting "ShowText" is on.
class RateScript : public Component {
    CITADEL_COMPONENT(RateScript)
public:
    static constexpr int reward = 200;

    Ref<GameObject> Rate;
    Ref<GameObject> addd;
    Ref<Text> TextGear;
    Ref<GameObject> rateButton;
    // The store's app-details address; the application identifier follows as the value of `id`.
    std::string storePageUrl = "market://details?id=";

    void Fields(FieldVisitor& visitor) override;

    void RateBtn();

private:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    Subscription rateClick;
};

}  // namespace citadel
