#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class GameObject;

// The settings switch for floating damage numbers, kept under "DmgUi". Battles read `Instance->DamageUi`; a
// battle without a switch leaves the choice to the interface controller.
class UiDamageControl : public Component {
    CITADEL_COMPONENT(UiDamageControl)
public:
    static constexpr const char* kSaveKey = "DmgUi";

    // The last switch created; empty once it is destroyed.
    static inline SceneSingleton<UiDamageControl> Instance;

    bool DamageUi = true;
    Ref<GameObject> CheckItem;     // the check mark, shown while numbers are on
    Ref<GameObject> toggleButton;  // the settings button that calls `checkItemClick`

    void Fields(FieldVisitor& visitor) override;

    // The switch's button: flips the setting, its check mark and the saved value.
    void checkItemClick();

private:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void ShowCheckItem();

    Subscription toggleClick;
};

}  // namespace citadel
