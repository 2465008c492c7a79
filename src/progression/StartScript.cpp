#include "progression/StartScript.h"

#include "platform/AudioController.h"
#include "platform/SaveStore.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "progression/FirstRun.h"
#include "progression/MenuButton.h"
#include "progression/SaveKeys.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(StartScript);

void StartScript::Fields(FieldVisitor& visitor) {
    visitor.Field("AudioText", AudioText);
    visitor.Field("AdsObj", AdsObj);
    visitor.Field("audioButton", audioButton);
}

void StartScript::Awake() {
    SaveStore* save = SaveStore::Current();
    if (save == nullptr) return;
    // On a first run the offer keeps the state the scene gives it.
    if (FirstRun::InitMainMenu(*save) && AdsObj) AdsObj->SetActive(save->LoadInt(SaveKeys::ads) == 0);
    ApplySound(*save);
}

void StartScript::OnEnable() {
    audioClick = MenuButton::OnClick(audioButton, [this] { AudioControlFc(); });
}

void StartScript::OnDisable() { audioClick.Reset(); }

void StartScript::ApplySound(SaveStore& save) {
    const int audio = save.LoadInt(SaveKeys::audio);
    if (audio == 0 || audio == 1) ShowSound(audio == 1);
}

void StartScript::AudioControlFc() {
    SaveStore* save = SaveStore::Current();
    if (save == nullptr) return;
    const int audio = save->LoadInt(SaveKeys::audio);
    if (audio != 0 && audio != 1) return;
    save->SaveInt(audio == 1 ? 0 : 1, SaveKeys::audio);
    ShowSound(audio == 0);
}

// The game has no music yet: the one volume is that of the sound effects.
void StartScript::ShowSound(bool on) {
    if (AudioText) AudioText->text = on ? soundOnText : soundOffText;
    if (AudioController* audio = AudioController::Current()) audio->SetVolume(on ? 1.0f : 0.0f);
}

}  // namespace citadel
