/*
 * Keeps a balance label in step with the purchase kit's funds. At start the saved gear is copied
 * into the kit; after that the kit's two events lead to `UpdateValue`, which starts a routine that
 * counts from `displayed` to the new funds. `displayed` holds the last settled balance, not the
 * number passing on the label.
 */
#include "progression/UpdateFunds.h"

#include <cmath>

#include "platform/PurchaseKit.h"
#include "platform/SaveStore.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "progression/SaveKeys.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(UpdateFunds);

void UpdateFunds::Fields(FieldVisitor& visitor) {
    visitor.Field("currency", currency);
    visitor.Field("duration", duration, FieldRange::AtLeast(0));
    visitor.Field("label", label);
}

void UpdateFunds::Start() {
    PurchaseKit* kit = PurchaseKit::Current();
    const SaveStore* save = SaveStore::Current();
    // A save without the key leaves the kit's funds untouched rather than setting them to zero.
    if (kit != nullptr && save != nullptr && save->HasKey(SaveKeys::gear))
        kit->SetFunds(currency, save->LoadInt(SaveKeys::gear));
}

void UpdateFunds::OnEnable() {
    PurchaseKit* kit = PurchaseKit::Current();
    if (kit == nullptr) return;
    succeeded = kit->onPurchaseSucceeded.Subscribe([this](const StoreTransaction&) { UpdateValue(); });
    dataUpdated = kit->onDataUpdated.Subscribe([this] { UpdateValue(); });
    // Enabling shows the balance at once, without a count.
    Show(kit->GetFunds(currency));
}

void UpdateFunds::OnDisable() {
    succeeded.Reset();
    dataUpdated.Reset();
}

void UpdateFunds::UpdateValue() {
    // Two counts must not write the label together.
    StopAllRoutines();
    const PurchaseKit* kit = PurchaseKit::Current();
    if (kit == nullptr || !GetGameObject().IsActive()) return;
    StartRoutine(CountRoutine(displayed, kit->GetFunds(currency)));
}

// The label moves through the whole numbers between the two balances; the last frame shows the target exactly.
Routine UpdateFunds::CountRoutine(int from, int to) {
    // A duration of zero skips the loop, so the division below never sees it.
    for (float timer = 0; timer < duration; timer += Time::UnscaledDeltaTime()) {
        const double t = static_cast<double>(timer) / static_cast<double>(duration);
        // From 100 to 40 with 1 of 2 seconds gone, t is 0.5 and the label reads 70.
        if (label) label->text = std::to_string(static_cast<long long>(std::trunc(from + (to - from) * t)));
        co_await NextFrame{};
    }
    Show(to);
}

void UpdateFunds::Show(int value) {
    displayed = value;
    if (label) label->text = std::to_string(value);
}

}  // namespace citadel
