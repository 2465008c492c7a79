#pragma once

#include <string>

#include "platform/PlatformService.h"
#include "platform/engine/EventList.h"

namespace citadel {

// One purchase as the store reports it: the product and the transaction that paid for it. The end of a restore
// arrives as the product "restore" with no transaction.
struct StoreTransaction {
    std::string productId;
    std::string transactionId;
    bool restored = false;  // a product bought earlier, delivered again by a restore
};

// In-app purchases and the store's virtual funds. The store owns the catalogue, the payment dialogs and its copy
// of each currency's balance; the game owns what a purchase grants. Outcomes arrive as events on the main loop,
// and a store may report one transaction more than once (a restore, a retried delivery), so the game records
// what it has granted through `MarkGranted` and asks `IsGranted` before granting.
class PurchaseKit : public PlatformService<PurchaseKit> {
public:
    static constexpr const char* restoreId = "restore";

    virtual ~PurchaseKit() = default;

    // Starts buying a product by its catalogue identifier; the outcome is `onPurchaseSucceeded` or
    // `onPurchaseFailed` (with the store's own text). A product priced in a virtual currency is refused when
    // the store's funds of that currency do not cover it.
    virtual void PurchaseProduct(const std::string& productId) = 0;
    // Delivers every non-consumable product bought before, each under its own transaction, then succeeds with
    // `restoreId`.
    virtual void RestorePurchases() = 0;
    // Reports again, oldest first, every purchase that was paid for and never marked as granted: the game was
    // closed between the payment and the grant, or nothing that could grant it was listening.
    virtual void DeliverUngranted() = 0;

    virtual int GetFunds(const std::string& currency) const = 0;
    // Both raise `onDataUpdated`.
    virtual void SetFunds(const std::string& currency, int amount) = 0;
    virtual void IncreaseFunds(const std::string& currency, int amount) = 0;

    // Forgets what this device keeps of the store (the funds of every currency) and raises `onDataUpdated`.
    // Purchases are the store's records, not the device's: a restore still delivers them afterwards.
    virtual void ClearLocalData() = 0;

    virtual bool IsGranted(const std::string& transactionId) const = 0;
    // Called inside the `SaveStore::Group` that saves the grant: a store whose ledger lives in the save store's
    // database commits the mark together with the grant.
    virtual void MarkGranted(const std::string& transactionId) = 0;

    // Whether listeners write their diagnostic lines about purchases and selections.
    bool debug = false;

    EventList<const StoreTransaction&> onPurchaseSucceeded;
    EventList<const std::string&> onPurchaseFailed;  // the store's message
    EventList<const std::string&> onItemSelected;    // product identifier
    EventList<const std::string&> onItemDeselected;
    EventList<> onDataUpdated;  // funds changed
};

}  // namespace citadel
