/*
 * Receives the purchase kit's events while enabled and turns each successful purchase into changes
 * in the save. HandleSuccessfulPurchase sorts out restores and transactions already in the kit's
 * ledger, and passes the rest to Grant, which tries the upgrades and then the Gear products. The
 * grant and its ledger mark share one save group, and `onGranted` is raised once that group has
 * closed. Start asks the kit for purchases still waiting, so it relies on the subscriptions made
 * in OnEnable.
 */
#include "progression/IAPListener.h"

#include <spdlog/spdlog.h>

#include "battle/core/SaturatingInt.h"
#include "platform/PurchaseKit.h"
#include "platform/SaveStore.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "progression/SaveKeys.h"
#include "progression/ShopCatalog.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(IAPListener);

void IAPListener::Fields(FieldVisitor& visitor) {
    visitor.Field("messageWindow", messageWindow);
    visitor.Field("messageText", messageText);
}

void IAPListener::OnEnable() {
    PurchaseKit* kit = PurchaseKit::Current();
    if (kit == nullptr) return;
    succeeded = kit->onPurchaseSucceeded.Subscribe(
        [this](const StoreTransaction& transaction) { HandleSuccessfulPurchase(transaction); });
    failed = kit->onPurchaseFailed.Subscribe([this](const std::string& message) { HandleFailedPurchase(message); });
    selected = kit->onItemSelected.Subscribe([kit](const std::string& id) {
        if (kit->debug) spdlog::info("Selected: {}", id);
    });
    deselected = kit->onItemDeselected.Subscribe([kit](const std::string& id) {
        if (kit->debug) spdlog::info("Deselected: {}", id);
    });
}

void IAPListener::Start() {
    if (PurchaseKit* kit = PurchaseKit::Current()) kit->DeliverUngranted();
}

void IAPListener::OnDisable() {
    succeeded.Reset();
    failed.Reset();
    selected.Reset();
    deselected.Reset();
}

void IAPListener::HandleSuccessfulPurchase(const StoreTransaction& transaction) {
    PurchaseKit* kit = PurchaseKit::Current();
    if (kit != nullptr && kit->debug)
        spdlog::info("IAPListener reports: HandleSuccessfulPurchase: {}", transaction.productId);
    // The restore id names no product: it only reports that restoring is done, so nothing is
    // granted or marked for it.
    if (transaction.productId == PurchaseKit::restoreId) return ShowMessage(restoredText);
    SaveStore* save = SaveStore::Current();
    if (save == nullptr) return;
    // The ledger is keyed by transaction id, so a purchase without an id, or without a kit, is
    // granted with no lookup and no mark.
    const bool known = kit != nullptr && !transaction.transactionId.empty();
    if (known && kit->IsGranted(transaction.transactionId)) {
        spdlog::info("Transaction {} (\"{}\") was granted before; nothing more is added", transaction.transactionId,
                     transaction.productId);
        RegrantEntitlement(*save, transaction.productId);
        return;
    }
    {
        // One commit for the grant and the ledger's mark: a game killed between two would find the purchase
        // paid and not granted on its next start, and grant it again.
        SaveStore::Group group(save);
        // An unknown product or a missing save key leaves the transaction unmarked, so the ledger
        // never records a grant that was not made.
        if (!Grant(*save, transaction.productId)) return;
        if (known) kit->MarkGranted(transaction.transactionId);
    }
    // Raised outside the group, so listeners read the balance and the mark after both are in
    // place.
    onGranted.Raise();
}

bool IAPListener::Grant(SaveStore& save, const std::string& productId) {
    // The second call runs only when the first granted nothing, so one product is never applied
    // both ways.
    return GrantUpgrade(save, productId) || GrantGear(save, productId);
}

// The level is absolute: buying level 1 after level 3 sets 1. Whether "Gear" covers the price is the store's
// check, made on its own funds before it reported the purchase.
bool IAPListener::GrantUpgrade(SaveStore& save, const std::string& productId) {
    const std::optional<ShopCatalog::UpgradeOffer> offer = ShopCatalog::FindUpgradeProduct(productId);
    if (!offer || !save.HasKey(offer->upgrade->key)) return false;
    SaveStore::Group group(&save);
    save.SaveInt(offer->level, offer->upgrade->key);
    // The price is taken by adding its negative: a balance of 500 and a price of 300 leave 200.
    save.SaveInt(SaturatingAdd(save.LoadInt(SaveKeys::gear), -offer->price), SaveKeys::gear);
    return true;
}

bool IAPListener::GrantGear(SaveStore& save, const std::string& productId) {
    const bool removeAds = productId == ShopCatalog::RemoveAds().id;
    const ShopCatalog::GearProduct* product =
        removeAds ? &ShopCatalog::RemoveAds() : ShopCatalog::FindGearPack(productId);
    // "remove_ads" needs its own key and a pack needs "Gear"; without it the method stops before
    // any balance changes.
    if (product == nullptr || !save.HasKey(removeAds ? SaveKeys::ads : SaveKeys::gear)) return false;
    {
        SaveStore::Group group(&save);
        if (removeAds) save.SaveInt(1, SaveKeys::ads);
        save.SaveInt(SaturatingAdd(save.LoadInt(SaveKeys::gear), product->gear), SaveKeys::gear);
    }
    // The kit holds a balance of its own, which has to grow by the same amount as the saved one.
    if (PurchaseKit* kit = PurchaseKit::Current()) kit->IncreaseFunds(ShopCatalog::kitCurrency, product->gear);
    ShowMessage(product->message);
    return true;
}

// What a non-consumable owns stays owned, whatever a restored save string or another device wrote since.
void IAPListener::RegrantEntitlement(SaveStore& save, const std::string& productId) {
    // An entitlement that is still in place returns early, so `onGranted` is not raised when
    // nothing changed.
    if (productId != ShopCatalog::RemoveAds().id || !save.HasKey(SaveKeys::ads) || save.LoadInt(SaveKeys::ads) == 1)
        return;
    save.SaveInt(1, SaveKeys::ads);
    onGranted.Raise();
}

void IAPListener::ShowMessage(const std::string& text) {
    if (!messageWindow) return;
    if (messageText) messageText->text = text;
    messageWindow->SetActive(true);
}

}  // namespace citadel
