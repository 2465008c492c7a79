#pragma once

#include <string>
#include <vector>

#include "platform/PurchaseKit.h"
#include "platform/engine/Ref.h"
#include "platform/local/SqliteValueTable.h"
#include "platform/local/StoreProduct.h"

namespace citadel {

class PurchaseDialog;
class SqliteDatabase;

// The store on this machine. Every purchase asks the player in a confirmation dialog (PurchaseDialog) in place of
// the store's payment sheet; a confirmed one is written to a ledger in table purchase_kit of the save database
// before it is reported, so a restore can deliver the non-consumable products bought before under their original
// transactions, and the game's record of what it granted outlives the session. The funds of each virtual currency
// live in the same table. Keys: "funds/<currency>", "transaction/<id>/<product>" (whether the game granted it) and
// "last_transaction".
class LocalPurchaseKit final : public PurchaseKit {
public:
    static constexpr const char* unknownProductText = "\"{}\" is not sold in this store.";
    static constexpr const char* busyText = "Finish the open purchase first.";
    static constexpr const char* insufficientFundsText = "You need {} {} for {} and have {}.";
    static constexpr const char* cancelledText = "Purchase cancelled.";
    static constexpr const char* noDialogText = "The payment dialog cannot be shown; nothing was bought.";
    static constexpr const char* realPriceText = "{} (nothing is charged on this machine)";

    struct LedgerEntry {
        std::string transactionId;
        std::string productId;
        bool granted = false;
        bool operator==(const LedgerEntry&) const = default;
    };

    // The database must outlive the kit. Products are found by exact identifier.
    LocalPurchaseKit(SqliteDatabase& database, std::vector<StoreProduct> catalogue);

    void PurchaseProduct(const std::string& productId) override;
    void RestorePurchases() override;
    void DeliverUngranted() override;
    int GetFunds(const std::string& currency) const override;
    void SetFunds(const std::string& currency, int amount) override;
    void IncreaseFunds(const std::string& currency, int amount) override;
    // The ledger stands for the store's own records and stays.
    void ClearLocalData() override;
    bool IsGranted(const std::string& transactionId) const override;
    void MarkGranted(const std::string& transactionId) override;

    const StoreProduct* FindProduct(const std::string& productId) const;
    // Every confirmed purchase, oldest first.
    std::vector<LedgerEntry> Ledger() const;

    // The dialog on screen, answered as its buttons do; nothing when none shows.
    bool DialogShowing() const { return static_cast<bool>(dialog); }
    void AnswerDialog(bool confirmed);

private:
    void Fail(const std::string& message);
    bool OpenDialog(const StoreProduct& product);
    void DialogAnswered(const StoreProduct& product, bool confirmed);
    void Complete(const StoreProduct& product);
    std::string LedgerKey(const std::string& transactionId) const;

    SqliteValueTable table;
    std::vector<StoreProduct> catalogue;
    Ref<PurchaseDialog> dialog;
};

}  // namespace citadel
