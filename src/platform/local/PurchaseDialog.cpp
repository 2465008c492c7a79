/*
 * Puts one purchase question to the player and hands the answer to Begin's callback. Both button
 * clicks lead to Answer. A held callback means the question is still open.
 */
#include "platform/local/PurchaseDialog.h"

#include "platform/engine/Button.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(PurchaseDialog);

namespace {

Subscription OnClick(const Ref<GameObject>& buttonObj, std::function<void()> handler) {
    // Without an object or a Button on it the subscription is empty, and that click never answers.
    Button* button = buttonObj ? buttonObj->GetComponent<Button>() : nullptr;
    return button != nullptr ? button->onClick.Subscribe(std::move(handler)) : Subscription();
}

}  // namespace

void PurchaseDialog::Fields(FieldVisitor& visitor) {
    visitor.Field("titleText", titleText);
    visitor.Field("priceText", priceText);
    visitor.Field("confirmButton", confirmButton);
    visitor.Field("cancelButton", cancelButton);
}

void PurchaseDialog::Begin(const std::string& title, const std::string& price, std::function<void(bool)> done) {
    onDone = std::move(done);
    if (titleText) titleText->text = title;
    if (priceText) priceText->text = price;
    confirmClick = OnClick(confirmButton, [this] { Answer(true); });
    cancelClick = OnClick(cancelButton, [this] { Answer(false); });
}

void PurchaseDialog::Answer(bool confirmed) {
    if (!onDone) return;
    // Taken out before Destroy, since OnDisable empties onDone; a second click then finds nothing
    // to call.
    std::function<void(bool)> done = std::move(onDone);
    onDone = nullptr;
    Engine::Current().Destroy(GetGameObject());
    done(confirmed);
}

void PurchaseDialog::OnDisable() {
    // The handlers capture this, so they must go when the dialog does.
    confirmClick.Reset();
    cancelClick.Reset();
    onDone = nullptr;
}

}  // namespace citadel
