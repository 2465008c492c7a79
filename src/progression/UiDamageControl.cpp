/*
 * Carries one on/off choice between the save store, the `DamageUi` flag and a check mark. `Awake`
 * settles the flag, `Start` draws it, and each press of the button flips, redraws and saves it.
 * The click subscription lasts only while the component is enabled.
 */
#include "progression/UiDamageControl.h"

#include "platform/SaveStore.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "progression/MenuButton.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(UiDamageControl);

void UiDamageControl::Fields(FieldVisitor& visitor) {
    visitor.Field("DamageUi", DamageUi);
    visitor.Field("CheckItem", CheckItem);
    visitor.Field("toggleButton", toggleButton);
}

// The first switch ever created writes the first-run value, so every later reader finds the key.
void UiDamageControl::Awake() {
    Instance.Set(*this);
    SaveStore* store = SaveStore::Current();
    // Without a store the switch still works from its default of on, but presses are not kept.
    if (store == nullptr) {
        DamageUi = true;
    } else if (store->HasKey(kSaveKey)) {
        DamageUi = store->LoadBool(kSaveKey);
    } else {
        store->SaveBool(true, kSaveKey);
        DamageUi = true;
    }
}

// Relies on `Awake` having settled `DamageUi` first.
void UiDamageControl::Start() { ShowCheckItem(); }

void UiDamageControl::OnEnable() {
    toggleClick = MenuButton::OnClick(toggleButton, [this] { checkItemClick(); });
}

void UiDamageControl::OnDisable() { toggleClick.Reset(); }

void UiDamageControl::checkItemClick() {
    DamageUi = !DamageUi;
    ShowCheckItem();
    if (SaveStore* store = SaveStore::Current()) store->SaveBool(DamageUi, kSaveKey);
}

void UiDamageControl::ShowCheckItem() {
    if (CheckItem) CheckItem->SetActive(DamageUi);
}

}  // namespace citadel
