#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/EventList.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class GameObject;
class SaveStore;
class Text;
struct StoreTransaction;

// Applies the store's purchase results to the save store: an upgrade sets its level and takes its price from
// "Gear", a pack adds Gear to "Gear" and to the store's funds, "remove_ads" switches advertisements off and adds
// 1000 Gear; each with its message. A transaction the store reports again (a repeated delivery, a restore of
// something already granted here) grants nothing more: a restored "remove_ads" only switches advertisements off
// again, should the save have lost that.
class IAPListener : public Component {
    CITADEL_COMPONENT(IAPListener)
public:
    static constexpr const char* restoredText = "Restored transactions!";

    // The shop screen's message window; without it grants still happen and nothing is shown.
    Ref<GameObject> messageWindow;
    Ref<Text> messageText;

    // Raised after a purchase changed the saved values, for the screens showing them.
    EventList<> onGranted;

    void Fields(FieldVisitor& visitor) override;

    void HandleSuccessfulPurchase(const StoreTransaction& transaction);
    void HandleFailedPurchase(const std::string& message) { ShowMessage(message); }
    void ShowMessage(const std::string& text);

private:
    // Purchases paid for in an earlier visit and never granted are granted when the shop opens. The listener comes
    // before the funds display in its scene, so the balance the display copies into the store already has them.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Each returns whether anything was granted; a missing key grants and charges nothing.
    bool Grant(SaveStore& save, const std::string& productId);
    bool GrantUpgrade(SaveStore& save, const std::string& productId);
    bool GrantGear(SaveStore& save, const std::string& productId);
    void RegrantEntitlement(SaveStore& save, const std::string& productId);

    Subscription succeeded;
    Subscription failed;
    Subscription selected;
    Subscription deselected;
};

}  // namespace citadel
