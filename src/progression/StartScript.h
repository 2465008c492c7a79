#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class GameObject;
class SaveStore;
class Text;

// The main menu's start-up: the first-run values of the save store, then the saved sound switch, which the menu's
// sound button flips.
class StartScript : public Component {
    CITADEL_COMPONENT(StartScript)
public:
    static constexpr const char* soundOnText = "Sound On";
    static constexpr const char* soundOffText = "Sound Off";

    Ref<Text> AudioText;     // the sound button's label
    Ref<GameObject> AdsObj;  // the remove-advertisements offer
    Ref<GameObject> audioButton;

    void Fields(FieldVisitor& visitor) override;

    // The sound button: flips "Audio" between 1 and 0; any other saved value is left alone.
    void AudioControlFc();

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ApplySound(SaveStore& save);
    void ShowSound(bool on);

    Subscription audioClick;
};

}  // namespace citadel
