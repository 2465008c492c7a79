// What every shop product grants and costs, bought through the local store's dialog as a player buys it, and the
// purchases that must grant nothing or grant once.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../platform/ScratchDirectory.h"
#include "MemorySave.h"
#include "ShopTestScene.h"
#include "platform/engine/LogCapture.h"

namespace citadel {
namespace {

using test::ShopTestScene;

struct PriceRow {
    const char* key;
    std::vector<int> prices;  // Gear for levels 1, 2, ...
};

// The shop's price list as the players know it.
const PriceRow priceRows[] = {
    {"GoldMine", {900, 2000, 4100, 8500}},
    {"GoldCooldown", {650, 1400, 3100, 7000}},
    {"GunRange", {100, 220, 580, 1120}},
    {"GunDamage", {640, 1550, 3200, 6600}},
    {"GunCrit", {380, 790, 1830, 4200}},
    {"GunMiniStun", {460, 1050, 2600, 5830}},
    {"SlowRange", {80, 190, 410, 1050}},
    {"SlowCooldown", {300, 650, 1380, 2920}},
    {"SlowDamage", {750, 1550, 3850, 6800}},
    {"SlowTime", {120, 320, 800, 2500}},
    {"SlowAoe", {10000}},
    {"MissileRange", {150, 240, 550, 1350}},
    {"MissileCooldown", {440, 950, 2010, 4120}},
    {"MissileDamage", {780, 1650, 3860, 7622}},
    {"MissileCrift", {380, 880, 1950, 4400}},
    {"MissileStun", {450, 920, 2100, 4850}},
    {"FireRange", {95, 220, 550, 1250}},
    {"FireDamage", {820, 1750, 3970, 8400}},
    {"FireCrit", {450, 950, 2250, 5150}},
    {"FireStun", {430, 1050, 2200, 5250}},
    {"LaserRange", {90, 200, 550, 1350}},
    {"LaserCooldown", {460, 1020, 2200, 4600}},
    {"LaserDamage", {870, 1930, 4370, 9130}},
    {"LaserCrit", {660, 1320, 2800, 5400}},
    {"Laser1Kill", {800, 1900, 4100, 7800, 11000}},
    {"AtomTime", {950, 2050, 4100, 8000}},
    {"AtomDamage", {1250, 2400, 4800, 10000}},
    {"AtomAoeRange", {650, 1400, 2900, 6100}},
    {"TreeRange", {350, 760, 1670, 3540}},
    {"TreeDamage", {1050, 2450, 5865, 12500}},
    {"TreeCrit", {775, 1540, 3285, 6750}},
    {"TreeStun", {900, 1950, 4435, 9130}},
};

struct GearRow {
    const char* product;
    int gear;
    const char* message;
};

const GearRow gearRows[] = {
    {"small_pack", 2000, "2.000 Gear were added to your balance!"},
    {"medium_pack", 5500, "5.500 Gear were added to your balance!"},
    {"big_pack", 12000, "12.000 Gear were added to your balance!"},
    {"xl_pack", 26000, "26.000 Gear were added to your balance!"},
    {"huge_pack", 70000, "70.000 Gear were added to your balance!"},
    {"ultra_pack", 150000, "150.000 Gear were added to your balance!"},
    {"remove_ads", 1000, "Ads Removed & 1.000 Gear were added to your balance!"},
};

constexpr int kRich = 1000000;

TEST(IAPListenerTest, EveryUpgradeProductSetsItsLevelAndChargesItsPriceToBothBalances) {
    ShopTestScene shop;
    int products = 0;
    for (const PriceRow& row : priceRows) {
        for (size_t i = 0; i < row.prices.size(); ++i) {
            const int level = static_cast<int>(i) + 1;
            const std::string id = row.prices.size() == 1 ? row.key : row.key + std::to_string(level);
            SCOPED_TRACE(id);
            shop.SetGear(kRich);
            shop.Buy(id);
            EXPECT_EQ(shop.save.LoadInt(row.key), level);
            EXPECT_EQ(shop.Gear(), kRich - row.prices[i]);
            EXPECT_EQ(shop.kit.GetFunds("gear"), kRich - row.prices[i]);
            ++products;
        }
    }
    EXPECT_EQ(products, 126);
    EXPECT_EQ(shop.kit.Ledger().size(), 126u);
}

TEST(IAPListenerTest, EveryGearProductAddsItsGearToBothBalancesWithItsMessage) {
    ShopTestScene shop;
    for (const GearRow& row : gearRows) {
        SCOPED_TRACE(row.product);
        shop.SetGear(300);
        shop.DismissMessage();
        shop.Buy(row.product);
        EXPECT_EQ(shop.Gear(), 300 + row.gear);
        EXPECT_EQ(shop.kit.GetFunds("gear"), 300 + row.gear);
        EXPECT_EQ(shop.Message(), row.message);
    }
    EXPECT_EQ(shop.save.LoadInt(SaveKeys::ads), 1);
}

TEST(IAPListenerTest, LevelsAreAbsoluteAndTheListenerTrustsTheStoresFundsCheck) {
    ShopTestScene shop;
    shop.save.SaveInt(2, "GunRange");
    shop.SetGear(1000);
    shop.Buy("GunRange3");
    EXPECT_EQ(shop.save.LoadInt("GunRange"), 3);
    EXPECT_EQ(shop.Gear(), 420);
    shop.Buy("GunRange1");
    EXPECT_EQ(shop.save.LoadInt("GunRange"), 1);
    EXPECT_EQ(shop.Gear(), 320);
    shop.SetGear(20000);
    shop.Buy("Laser1Kill5");
    EXPECT_EQ(shop.save.LoadInt("Laser1Kill"), 5);
    EXPECT_EQ(shop.Gear(), 9000);
    shop.kit.SetFunds("gear", 10000);  // the two balances drifted apart: the store's is the one checked
    shop.Buy("SlowAoe");
    EXPECT_EQ(shop.save.LoadInt("SlowAoe"), 1);
    EXPECT_EQ(shop.Gear(), 9000 - 10000);
    EXPECT_EQ(shop.kit.GetFunds("gear"), 0);
}

// Identifiers the catalogue does not make, sent as success events by a store that reports anything: nothing moves.
TEST(IAPListenerTest, IdentifiersOutsideTheCatalogueGrantNothing) {
    ShopTestScene shop;
    shop.SetGear(5000);
    shop.save.SaveInt(1, "Laser1Kill");
    for (const char* id : {"gunrange3", "GunRange5", "GunRange0", "GunRange03", "Laser1Kill6", "SlowAoe1", "Small_pack",
                           "REMOVE_ADS", "GunRange", ""}) {
        SCOPED_TRACE(id);
        shop.kit.onPurchaseSucceeded.Raise(StoreTransaction{id, "", false});
        EXPECT_EQ(shop.Gear(), 5000);
        EXPECT_EQ(shop.save.LoadInt("GunRange"), 0);
        EXPECT_EQ(shop.save.LoadInt("Laser1Kill"), 1);
        EXPECT_EQ(shop.save.LoadInt(SaveKeys::ads), 0);
        EXPECT_EQ(shop.Message(), "");
    }
}

TEST(IAPListenerTest, AMissingKeyGrantsAndChargesNothing) {
    test::ProgressionScene menus("ShopScreen");
    test::MemorySave empty;  // a save on which the main menu never ran
    LocalPurchaseKit kit{menus.database, LocalServices::StoreCatalogue()};
    PurchaseKit::SetCurrent(&kit);
    IAPListener& listener = menus.Add<IAPListener>("Listener");
    for (const char* id : {"GunRange1", "small_pack", "remove_ads"}) {
        listener.HandleSuccessfulPurchase(StoreTransaction{id, "", false});
        EXPECT_FALSE(empty.store.HasKey("GunRange")) << id;
        EXPECT_FALSE(empty.store.HasKey(SaveKeys::gear)) << id;
        EXPECT_FALSE(empty.store.HasKey(SaveKeys::ads)) << id;
    }
    EXPECT_EQ(kit.GetFunds("gear"), 0);
}

TEST(IAPListenerTest, AFailedOrCancelledPurchaseShowsTheStoresTextAndChangesNothing) {
    ShopTestScene shop;
    shop.SetGear(500);
    shop.Buy("GunRange4");  // 1120 Gear
    EXPECT_EQ(shop.Message(), "You need 1120 gear for Gun range, level 4 and have 500.");
    EXPECT_FALSE(shop.kit.DialogShowing());
    shop.DismissMessage();
    shop.Buy("GunRange1", false);
    EXPECT_EQ(shop.Message(), "Purchase cancelled.");
    shop.DismissMessage();
    shop.Buy("small_pack", false);
    EXPECT_EQ(shop.Message(), "Purchase cancelled.");
    shop.DismissMessage();
    shop.Buy("GunRange6");
    EXPECT_EQ(shop.Message(), "\"GunRange6\" is not sold in this store.");
    EXPECT_EQ(shop.Gear(), 500);
    EXPECT_EQ(shop.kit.GetFunds("gear"), 500);
    EXPECT_EQ(shop.save.LoadInt("GunRange"), 0);
    EXPECT_TRUE(shop.kit.Ledger().empty());
}

// A store may deliver one transaction twice; a second purchase of the same pack is a new transaction.
TEST(IAPListenerTest, ARepeatedSuccessForOneTransactionGrantsOnce) {
    ShopTestScene shop;
    shop.SetGear(0);
    std::vector<StoreTransaction> heard;
    Subscription record =
        shop.kit.onPurchaseSucceeded.Subscribe([&](const StoreTransaction& t) { heard.push_back(t); });
    shop.Buy("medium_pack");
    shop.Buy("GunRange1");
    ASSERT_EQ(heard.size(), 2u);
    shop.kit.onPurchaseSucceeded.Raise(heard[0]);
    shop.kit.onPurchaseSucceeded.Raise(heard[1]);
    shop.kit.onPurchaseSucceeded.Raise(heard[0]);
    EXPECT_EQ(shop.Gear(), 5500 - 100);
    EXPECT_EQ(shop.kit.GetFunds("gear"), 5500 - 100);
    shop.Buy("medium_pack");
    EXPECT_EQ(shop.Gear(), 11000 - 100);
    for (const LocalPurchaseKit::LedgerEntry& entry : shop.kit.Ledger()) EXPECT_TRUE(entry.granted);
}

TEST(IAPListenerTest, RestoreGivesBackTheRemovalOfAdsWithoutItsGearAgain) {
    ShopTestScene shop;
    shop.SetGear(0);
    shop.Buy("remove_ads");
    shop.Buy("small_pack");
    ASSERT_EQ(shop.Gear(), 3000);
    shop.DismissMessage();
    shop.kit.RestorePurchases();
    EXPECT_EQ(shop.Message(), "Restored transactions!");
    EXPECT_EQ(shop.Gear(), 3000);
    // A save string from before the purchase switched advertisements back on: the restore switches them off.
    shop.save.SaveInt(0, SaveKeys::ads);
    shop.kit.RestorePurchases();
    EXPECT_EQ(shop.save.LoadInt(SaveKeys::ads), 1);
    EXPECT_EQ(shop.Gear(), 3000);
    EXPECT_EQ(shop.kit.GetFunds("gear"), 3000);
}

// Bought where nothing listened (the game closed in between): the restore grants it, once.
TEST(IAPListenerTest, RestoreGrantsARemovalOfAdsThatWasNeverGranted) {
    ShopTestScene shop;
    shop.SetGear(0);
    shop.listener->SetEnabled(false);
    shop.Buy("remove_ads");
    EXPECT_EQ(shop.save.LoadInt(SaveKeys::ads), 0);
    shop.listener->SetEnabled(true);
    shop.kit.RestorePurchases();
    shop.kit.RestorePurchases();
    EXPECT_EQ(shop.save.LoadInt(SaveKeys::ads), 1);
    EXPECT_EQ(shop.Gear(), 1000);
}

TEST(IAPListenerTest, TheStoresDebugFlagWritesTheDiagnosticLines) {
    ShopTestScene shop;
    LogCapture log;
    shop.Buy("small_pack");
    EXPECT_FALSE(log.Contains("IAPListener reports: HandleSuccessfulPurchase: small_pack"));
    shop.kit.debug = true;
    shop.Buy("small_pack");
    EXPECT_TRUE(log.Contains("Selected: small_pack"));
    EXPECT_TRUE(log.Contains("Deselected: small_pack"));
    EXPECT_TRUE(log.Contains("IAPListener reports: HandleSuccessfulPurchase: small_pack"));
}

// Where a game buying "small_pack" is killed: at the first change of the store's funds while the listener grants
// (the save store's Gear is written by then, the ledger's mark not yet), or once the grant is complete.
struct KillCase {
    const char* name;
    std::function<Subscription(ShopTestScene&)> killAt;
};

[[noreturn]] void Die() { ::_exit(0); }

const KillCase killCases[] = {
    {"between the grant and the mark", [](ShopTestScene& shop) { return shop.kit.onDataUpdated.Subscribe(Die); }},
    {"after the grant", [](ShopTestScene& shop) { return shop.listener->onGranted.Subscribe(Die); }},
};

// Wherever the kill falls, the next start grants the pack exactly once: either nothing of the grant reached the
// disk and the store delivers the purchase again, or the grant and its mark did, together.
TEST(IAPListenerTest, AGameKilledWhileGrantingGrantsOnceOnItsNextStart) {
    for (const KillCase& c : killCases) {
        SCOPED_TRACE(c.name);
        test::ScratchDirectory scratch;
        ASSERT_FALSE(scratch.Path().empty());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ShopTestScene shop(scratch.Path());
            shop.SetGear(0);
            Subscription kill = c.killAt(shop);
            shop.Buy("small_pack");
            ::_exit(1);  // never killed: the test below fails on the exit code
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the buying child was not killed mid-grant";
        ShopTestScene restarted(scratch.Path());
        restarted.RunSeconds(0.1);
        EXPECT_EQ(restarted.Gear(), 2000);
        EXPECT_EQ(restarted.kit.GetFunds("gear"), 2000);
        ASSERT_EQ(restarted.kit.Ledger().size(), 1u);
        EXPECT_TRUE(restarted.kit.Ledger().front().granted);
    }
}

}  // namespace
}  // namespace citadel
