// The local store: its dialog, its funds and its ledger, which outlives the process.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/ScratchDirectory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "platform/local/LocalPurchaseKit.h"
#include "platform/local/PurchaseDialog.h"
#include "platform/local/SqliteDatabase.h"

namespace citadel {
namespace {

// A product is priced either in a store currency, with its name and amount, or by a ready-made
// price text, with the currency empty and the amount 0.
const std::vector<StoreProduct> catalogue = {
    {"sword", "A sword", _ProductType::Consumable, "gold", 30, ""},
    {"crown", "A crown", _ProductType::NonConsumable, "", 0, "$1.00"},
    {"coins", "Coins", _ProductType::Consumable, "", 0, "€0.50"},
};

// Records what the kit reports. The handlers capture this, so an instance must stay where it was
// built. The subscriptions are declared after the lists and so are destroyed before them.
struct Outcomes {
    explicit Outcomes(PurchaseKit& kit)
        : success(kit.onPurchaseSucceeded.Subscribe([this](const StoreTransaction& t) { succeeded.push_back(t); })),
          failure(kit.onPurchaseFailed.Subscribe([this](const std::string& m) { failed.push_back(m); })) {}
    std::vector<StoreTransaction> succeeded;
    std::vector<std::string> failed;
    Subscription success;
    Subscription failure;
};

class LocalPurchaseKitTest : public ::testing::Test {
protected:
    LocalPurchaseKitTest() { engine.Scenes().CreateScene("Shop"); }
    Engine engine;
};

TEST_F(LocalPurchaseKitTest, AConfirmedPurchaseIsChargedRecordedAndReportedOnce) {
    SqliteDatabase database("");
    LocalPurchaseKit kit(database, catalogue);
    Outcomes outcomes(kit);
    kit.SetFunds("gold", 50);
    kit.PurchaseProduct("sword");
    ASSERT_TRUE(kit.DialogShowing());
    // Opening the dialog settles nothing: the outcome is reported once the dialog is answered.
    EXPECT_TRUE(outcomes.succeeded.empty());
    const PurchaseDialog* dialog = engine.Scenes().FindObjectOfType<PurchaseDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleText->text, "A sword");
    EXPECT_EQ(dialog->priceText->text, "30 gold");
    kit.AnswerDialog(true);
    EXPECT_FALSE(kit.DialogShowing());
    // The sword costs 30 of the 50 gold.
    EXPECT_EQ(kit.GetFunds("gold"), 20);
    ASSERT_EQ(outcomes.succeeded.size(), 1u);
    EXPECT_EQ(outcomes.succeeded[0].productId, "sword");
    // Paying and granting are separate steps: a purchase is recorded as not granted until the
    // caller marks its transaction. Unknown ids read as not granted too.
    EXPECT_FALSE(kit.IsGranted(outcomes.succeeded[0].transactionId));
    kit.MarkGranted(outcomes.succeeded[0].transactionId);
    EXPECT_TRUE(kit.IsGranted(outcomes.succeeded[0].transactionId));
    EXPECT_FALSE(kit.IsGranted("no such transaction"));
    EXPECT_FALSE(kit.IsGranted(""));
}

TEST_F(LocalPurchaseKitTest, RefusalsComeAsFailuresWithTheStoresText) {
    SqliteDatabase database("");
    LocalPurchaseKit kit(database, catalogue);
    Outcomes outcomes(kit);
    // One gold short of the sword's price, so the refusal comes at the boundary.
    kit.SetFunds("gold", 29);
    kit.PurchaseProduct("sword");
    kit.PurchaseProduct("Sword");
    // The coins are not paid for in gold, so this request gets past the funds check and opens a
    // dialog, which then blocks the crown.
    kit.PurchaseProduct("coins");
    kit.PurchaseProduct("crown");  // while the coins' dialog is open
    kit.AnswerDialog(false);
    // The failures arrive in the order of the requests, with the cancelled coins last since their
    // dialog is answered last. Ids are case-sensitive, so \"Sword\" is unknown.
    EXPECT_EQ(outcomes.failed, (std::vector<std::string>{"You need 30 gold for A sword and have 29.",
                                                         "\"Sword\" is not sold in this store.",
                                                         "Finish the open purchase first.", "Purchase cancelled."}));
    EXPECT_TRUE(outcomes.succeeded.empty());
    EXPECT_EQ(kit.GetFunds("gold"), 29);
    EXPECT_TRUE(kit.Ledger().empty());
}

// The player leaves the screen without answering: no charge, no outcome, and the next purchase may begin.
TEST_F(LocalPurchaseKitTest, ADialogTakenAwayWithItsSceneBuysNothing) {
    SqliteDatabase database("");
    LocalPurchaseKit kit(database, catalogue);
    Outcomes outcomes(kit);
    kit.PurchaseProduct("coins");
    ASSERT_TRUE(kit.DialogShowing());
    // The next scene is created and made active before the old one goes, so a scene is there for
    // the second dialog to open in.
    Scene& next = engine.Scenes().CreateScene("Next");
    engine.Scenes().SetActiveScene(next);
    engine.Scenes().UnloadScene(*engine.Scenes().GetSceneByName("Shop"));
    EXPECT_FALSE(kit.DialogShowing());
    EXPECT_TRUE(outcomes.succeeded.empty());
    EXPECT_TRUE(outcomes.failed.empty());
    // If the kit still held the first purchase as open, this one would be refused and no dialog
    // would show.
    kit.PurchaseProduct("coins");
    EXPECT_TRUE(kit.DialogShowing());
}

TEST_F(LocalPurchaseKitTest, FundsStopAtTheLargestBalance) {
    SqliteDatabase database("");
    LocalPurchaseKit kit(database, catalogue);
    // Adding 100 with room for 5 would overflow an int, so the sum has to stop at the maximum. A
    // currency that was never set reads as 0.
    kit.SetFunds("gold", std::numeric_limits<int>::max() - 5);
    kit.IncreaseFunds("gold", 100);
    EXPECT_EQ(kit.GetFunds("gold"), std::numeric_limits<int>::max());
    EXPECT_EQ(kit.GetFunds("silver"), 0);
}

// A later session finds what was bought and what was granted; a restore brings back only what is owned for good.
TEST_F(LocalPurchaseKitTest, TheLedgerOutlivesTheSessionAndRestoreDeliversOnlyNonConsumables) {
    test::ScratchDirectory data;
    ASSERT_FALSE(data.Path().empty());
    std::string crownTransaction;
    {
        // This database and kit live in an inner block and are destroyed at its end, so what the
        // second pair finds must have come from the files.
        SqliteDatabase database(data.Path());
        LocalPurchaseKit kit(database, catalogue);
        Outcomes outcomes(kit);
        kit.SetFunds("gold", 100);
        for (const char* id : {"sword", "crown", "coins"}) {
            // Each dialog is answered before the next request, since the kit allows one open
            // purchase at a time.
            kit.PurchaseProduct(id);
            kit.AnswerDialog(true);
        }
        ASSERT_EQ(outcomes.succeeded.size(), 3u);
        crownTransaction = outcomes.succeeded[1].transactionId;
        // Only the crown is marked granted, so the ledger read later holds both granted and
        // ungranted entries.
        kit.MarkGranted(crownTransaction);
    }
    SqliteDatabase database(data.Path());
    LocalPurchaseKit kit(database, catalogue);
    Outcomes outcomes(kit);
    // Of the three products just the sword is paid for in gold: 100 - 30 = 70.
    EXPECT_EQ(kit.GetFunds("gold"), 70);
    const std::vector<LocalPurchaseKit::LedgerEntry> ledger = kit.Ledger();
    ASSERT_EQ(ledger.size(), 3u);
    EXPECT_EQ(ledger[0].productId, "sword");
    EXPECT_EQ(ledger[1], (LocalPurchaseKit::LedgerEntry{crownTransaction, "crown", true}));
    EXPECT_EQ(ledger[2].productId, "coins");
    kit.RestorePurchases();
    // The two reports are the crown, under its original transaction id and flagged as restored,
    // and a closing one whose product id is \"restore\". The consumable sword and coins are not
    // delivered again.
    ASSERT_EQ(outcomes.succeeded.size(), 2u);
    EXPECT_EQ(outcomes.succeeded[0].productId, "crown");
    EXPECT_EQ(outcomes.succeeded[0].transactionId, crownTransaction);
    EXPECT_TRUE(outcomes.succeeded[0].restored);
    EXPECT_EQ(outcomes.succeeded[1].productId, "restore");
    // New purchases go on numbering after the old ones.
    kit.PurchaseProduct("coins");
    kit.AnswerDialog(true);
    EXPECT_EQ(kit.Ledger().size(), 4u);
    // A number reused after reopening would make the new purchase look like the old coins entry,
    // and granting is tracked by transaction id.
    EXPECT_NE(outcomes.succeeded.back().transactionId, ledger[2].transactionId);
}

}  // namespace
}  // namespace citadel
