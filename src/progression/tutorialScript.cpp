/*
 * Opens a tutorial canvas on creation and closes it when the done button is pressed, recording
 * completion in the save store. The button is listened to only while the component is enabled.
 */
#include "progression/tutorialScript.h"

#include "platform/SaveStore.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "progression/MenuButton.h"
#include "progression/SaveKeys.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(tutorialScript);

void tutorialScript::Fields(FieldVisitor& visitor) {
    visitor.Field("TutorialCanvas", TutorialCanvas);
    visitor.Field("doneButton", doneButton);
}

void tutorialScript::Awake() {
    if (TutorialCanvas) TutorialCanvas->SetActive(true);
}

void tutorialScript::OnEnable() {
    doneClick = MenuButton::OnClick(doneButton, [this] { DoneTutorial(); });
}

void tutorialScript::OnDisable() { doneClick.Reset(); }

void tutorialScript::DoneTutorial() {
    // Without a store the canvas still closes, but completion is not recorded.
    if (SaveStore* save = SaveStore::Current()) save->SaveInt(1, SaveKeys::tutorial);
    if (TutorialCanvas) TutorialCanvas->SetActive(false);
}

}  // namespace citadel
