/*
 * Runs a pretend store: it checks a purchase, asks the player in a dialog, then charges in-game
 * funds and records the transaction. PurchaseProduct opens the dialog and returns; the answer
 * comes later through DialogAnswered, which leads to Complete or Fail. Funds, the transaction
 * ledger and the last transaction number share one table. A ledger entry starts as not granted and
 * stays so until MarkGranted is called with its id, which lets DeliverUngranted announce it again.
 */
#include "platform/local/LocalPurchaseKit.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <spdlog/fmt/fmt.h>
#include <spdlog/spdlog.h>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/local/PurchaseDialog.h"

namespace citadel {
namespace {

const SqliteValueTable::Statements purchaseKitSql = {
    "SELECT key, type, value FROM purchase_kit",
    "INSERT INTO purchase_kit (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
    "DELETE FROM purchase_kit WHERE key = ?1",
};

// A balance is kept under "funds/<currency>" and a purchase under "transaction/<id>/<product>".
// The counter's key does not start with "transaction/", so a search for ledger rows passes it by.
constexpr const char* fundsPrefix = "funds/";
constexpr const char* transactionPrefix = "transaction/";
constexpr const char* lastTransactionKey = "last_transaction";

std::string FundsKey(const std::string& currency) { return fundsPrefix + currency; }

// A balance past the largest int stays at it instead of turning negative.
int SaturatingSum(int a, int b) {
    // The sum is made in 64 bits, where two ints cannot overflow, then clamped: 2147483640 + 100
    // gives 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// An empty currency marks a product sold for its realPrice; such a purchase touches no funds.
bool PaidInCurrency(const StoreProduct& product) { return !product.currency.empty(); }

std::string PriceText(const StoreProduct& product) {
    if (PaidInCurrency(product)) return fmt::format("{} {}", product.price, product.currency);
    return fmt::format(LocalPurchaseKit::realPriceText, product.realPrice);
}

}  // namespace

LocalPurchaseKit::LocalPurchaseKit(SqliteDatabase& database, std::vector<StoreProduct> catalogue)
    : table(database, "purchase_kit", purchaseKitSql), catalogue(std::move(catalogue)) {}

const StoreProduct* LocalPurchaseKit::FindProduct(const std::string& productId) const {
    auto found = std::find_if(catalogue.begin(), catalogue.end(),
                              [&](const StoreProduct& product) { return product.id == productId; });
    // The pointer leads into the catalogue itself, so it holds just as long as that vector is left
    // unchanged.
    return found != catalogue.end() ? &*found : nullptr;
}

// Checks what can be checked before the player is asked; the answer completes the purchase.
void LocalPurchaseKit::PurchaseProduct(const std::string& productId) {
    const StoreProduct* product = FindProduct(productId);
    if (product == nullptr) return Fail(fmt::format(unknownProductText, productId));
    // One dialog at a time: `dialog` can hold a single one, and a second would cut AnswerDialog
    // off from the first.
    if (DialogShowing()) return Fail(busyText);
    // Funds equal to the price are enough: with 100 held, a price of 100 goes on to the dialog and
    // 101 fails.
    if (PaidInCurrency(*product) && GetFunds(product->currency) < product->price)
        return Fail(fmt::format(insufficientFundsText, product->price, product->currency, product->title,
                                GetFunds(product->currency)));
    // Each selected event is paired with a deselected one, raised here if the dialog cannot open
    // and otherwise in DialogAnswered.
    onItemSelected.Raise(product->id);
    if (!OpenDialog(*product)) {
        onItemDeselected.Raise(product->id);
        Fail(noDialogText);
    }
}

bool LocalPurchaseKit::OpenDialog(const StoreProduct& product) {
    GameObject* original = Content::GetTemplate(PurchaseDialog::templateName);
    if (original == nullptr) {
        spdlog::error("Cannot ask about \"{}\": the template {} is missing", product.id, PurchaseDialog::templateName);
        return false;
    }
    PurchaseDialog* shown = Instantiate(*original).GetComponent<PurchaseDialog>();
    if (shown == nullptr) return false;
    // Remembered before Begin, so that AnswerDialog can reach the dialog as soon as it is running.
    dialog = shown;
    // The catalogue does not change while the kit lives, so the product outlives the dialog.
    shown->Begin(product.title, PriceText(product),
                 [this, &product](bool confirmed) { DialogAnswered(product, confirmed); });
    return true;
}

void LocalPurchaseKit::AnswerDialog(bool confirmed) {
    // Without a dialog on screen this does nothing.
    if (PurchaseDialog* shown = dialog.Get()) shown->Answer(confirmed);
}

void LocalPurchaseKit::DialogAnswered(const StoreProduct& product, bool confirmed) {
    // Cleared before the events, so a listener that calls AnswerDialog cannot answer the same
    // dialog twice.
    dialog = {};
    onItemDeselected.Raise(product.id);
    if (confirmed)
        Complete(product);
    else
        Fail(cancelledText);
}

// The charge and the ledger entry land together, before anyone hears of the purchase: a game killed while granting
// finds the transaction recorded and not yet granted.
void LocalPurchaseKit::Complete(const StoreProduct& product) {
    // The first purchase gets number 1. Padding to eight digits, 42 to "00000042", makes ids sort
    // as text in the order they were made.
    const int number = table.Find(lastTransactionKey) != nullptr ? table.Find(lastTransactionKey)->number + 1 : 1;
    const std::string transactionId = fmt::format("{:08}", number);
    table.BeginGroup();
    if (PaidInCurrency(product))
        table.Write(FundsKey(product.currency),
                    {SqliteValueTable::_ValueType::Int, SaturatingSum(GetFunds(product.currency), -product.price)});
    // Zero stands for not yet granted; MarkGranted turns it into 1.
    table.Write(transactionPrefix + transactionId + "/" + product.id, {SqliteValueTable::_ValueType::Bool, 0});
    // The counter moves in the same group as the entry, so a number in the ledger is not given out
    // again.
    table.Write(lastTransactionKey, {SqliteValueTable::_ValueType::Int, number});
    table.EndGroup();
    spdlog::info("Purchase {}: \"{}\" for {}", transactionId, product.id, PriceText(product));
    // Listeners hear of the new balance before they hear of the purchase.
    if (PaidInCurrency(product)) onDataUpdated.Raise();
    onPurchaseSucceeded.Raise(StoreTransaction{product.id, transactionId, false});
}

void LocalPurchaseKit::Fail(const std::string& message) {
    spdlog::info("Purchase failed: {}", message);
    onPurchaseFailed.Raise(message);
}

// Only non-consumables come back: what a pack or an upgrade gave was used up when it was granted.
void LocalPurchaseKit::RestorePurchases() {
    for (const LedgerEntry& entry : Ledger()) {
        const StoreProduct* product = FindProduct(entry.productId);
        // A ledger entry whose product has left the catalogue is passed over, as its type can no
        // longer be told.
        if (product == nullptr || product->type != _ProductType::NonConsumable) continue;
        onPurchaseSucceeded.Raise(StoreTransaction{entry.productId, entry.transactionId, true});
    }
    // Ends the restore with restoreId in place of a product and no transaction id. It is raised
    // even when nothing came back.
    onPurchaseSucceeded.Raise(StoreTransaction{restoreId, "", false});
}

// Announces again the purchases that were paid for but not marked as granted, for example after
// the game was killed in between. Listeners must be subscribed first, and an entry they do not
// mark comes up again on the next call.
void LocalPurchaseKit::DeliverUngranted() {
    for (const LedgerEntry& entry : Ledger())
        if (!entry.granted) onPurchaseSucceeded.Raise(StoreTransaction{entry.productId, entry.transactionId, false});
}

int LocalPurchaseKit::GetFunds(const std::string& currency) const {
    const SqliteValueTable::Value* funds = table.Find(FundsKey(currency));
    // A currency never held reads as 0.
    return funds != nullptr ? funds->number : 0;
}

// Replaces the balance whatever it was, and tells listeners even if the amount is the same.
void LocalPurchaseKit::SetFunds(const std::string& currency, int amount) {
    table.Write(FundsKey(currency), {SqliteValueTable::_ValueType::Int, amount});
    onDataUpdated.Raise();
}

void LocalPurchaseKit::IncreaseFunds(const std::string& currency, int amount) {
    // A negative amount lowers the balance; there is no floor at zero.
    SetFunds(currency, SaturatingSum(GetFunds(currency), amount));
}

void LocalPurchaseKit::ClearLocalData() {
    table.BeginGroup();
    // Just the balances go. The ledger and the counter stay, so restoring still works and old
    // transaction numbers are not used again.
    for (const std::string& key : table.KeysStartingWith(fundsPrefix)) table.Erase(key);
    table.EndGroup();
    onDataUpdated.Raise();
}

std::string LocalPurchaseKit::LedgerKey(const std::string& transactionId) const {
    // The closing event of a restore carries an empty id, which belongs to no entry.
    if (transactionId.empty()) return "";
    // The slash after the id makes the match exact: "0000004" does not find "00000042".
    const std::vector<std::string> keys = table.KeysStartingWith(transactionPrefix + transactionId + "/");
    return keys.empty() ? "" : keys.front();
}

bool LocalPurchaseKit::IsGranted(const std::string& transactionId) const {
    const std::string key = LedgerKey(transactionId);
    // An id that is not in the ledger counts as not granted.
    return !key.empty() && table.Find(key)->number != 0;
}

void LocalPurchaseKit::MarkGranted(const std::string& transactionId) {
    const std::string key = LedgerKey(transactionId);
    if (key.empty()) {
        spdlog::warn("Transaction \"{}\" is not in the purchase ledger; nothing to mark as granted", transactionId);
        return;
    }
    table.Write(key, {SqliteValueTable::_ValueType::Bool, 1});
}

std::vector<LocalPurchaseKit::LedgerEntry> LocalPurchaseKit::Ledger() const {
    std::vector<LedgerEntry> entries;
    const size_t prefixLength = std::char_traits<char>::length(transactionPrefix);
    for (const std::string& key : table.KeysStartingWith(transactionPrefix)) {
        // The search starts after the prefix, whose own slash would be found first.
        // "transaction/00000042/pack" splits into "00000042" and "pack", and further slashes stay
        // in the product id.
        const size_t slash = key.find('/', prefixLength);
        if (slash == std::string::npos) continue;
        entries.push_back(
            {key.substr(prefixLength, slash - prefixLength), key.substr(slash + 1), table.Find(key)->number != 0});
    }
    // The entries are copies, so a listener may mark one as granted while RestorePurchases or
    // DeliverUngranted is still going through them.
    return entries;
}

}  // namespace citadel
