/*
 * Polls Escape on each update and uses it to load the LevelBack level, toggle MessagePopup, or
 * both, depending on which fields are set.
 */
#include "progression/BackControl.h"

#include "platform/LevelProfile.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(BackControl);

void BackControl::Fields(FieldVisitor& visitor) {
    visitor.Field("MessagePopup", MessagePopup);
    visitor.Field("LevelBack", LevelBack);
    visitor.Field("ShopPopup", ShopPopup);
    visitor.Field("_show", _show);
}

void BackControl::Update() {
    // Sampled before the toggle below, so the press that closes the popup doesn't also load
    // LevelBack.
    if (MessagePopup) _show = MessagePopup->IsActiveSelf();
    if (!Input::GetKeyDown(_KeyCode::Escape)) return;
    LevelProfile* levels = LevelProfile::Current();
    if (!LevelBack.empty() && !_show && levels != nullptr) levels->LoadLevelAsync(LevelBack);
    if (!MessagePopup) return;
    // ShopPopup blocks only opening; a popup already showing still closes.
    if (MessagePopup->IsActiveSelf())
        MessagePopup->SetActive(false);
    else if (!ShopPopup)
        MessagePopup->SetActive(true);
}

}  // namespace citadel
