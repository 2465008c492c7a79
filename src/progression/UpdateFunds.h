#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class Text;

// The shop's balance: copies "Gear" into the store's funds of `currency` when the shop starts, so the store
// charges upgrades from the player's real balance, and counts the label up or down to the store's funds over
// `duration` seconds whenever they change.
class UpdateFunds : public Component {
    CITADEL_COMPONENT(UpdateFunds)
public:
    std::string currency = "gear";
    float duration = 2;  // real seconds, so the count also runs behind a paused battle
    Ref<Text> label;

    void Fields(FieldVisitor& visitor) override;

    void UpdateValue();
    int DisplayedValue() const { return displayed; }

private:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    Routine CountRoutine(int from, int to);
    void Show(int value);

    int displayed = 0;
    Subscription succeeded;
    Subscription dataUpdated;
};

}  // namespace citadel
