#include <gtest/gtest.h>

#include "ShopTestScene.h"
#include "progression/SavedGamesExample2.h"

namespace citadel {
namespace {

using test::ShopTestScene;

// The reset clears the device's funds but not what was paid for: a restore after it still gives the removal of
// advertisements back, once, and the ledger still knows the purchase was granted.
TEST(SavedGamesExample2Test, KnowsTheHighestLevelAndResetsTheStoresFundsButNotThePurchases) {
    ShopTestScene shop;
    shop.SetGear(0);
    shop.Buy("remove_ads");
    ASSERT_EQ(shop.kit.GetFunds("gear"), 1000);
    SavedGamesExample2& reset = shop.Add<SavedGamesExample2>("Reset");
    EXPECT_EQ(reset.LoadUserLevel, "01");
    EXPECT_EQ(reset.Level, 2);
    bool announced = false;
    Subscription heard = shop.kit.onDataUpdated.Subscribe([&] { announced = true; });
    reset.Reset();
    EXPECT_TRUE(announced);
    EXPECT_EQ(shop.kit.GetFunds("gear"), 0);
    shop.save.SaveInt(0, SaveKeys::ads);
    shop.kit.RestorePurchases();
    EXPECT_EQ(shop.save.LoadInt(SaveKeys::ads), 1);
    EXPECT_EQ(shop.Gear(), 1000);
    ASSERT_EQ(shop.kit.Ledger().size(), 1u);
    EXPECT_TRUE(shop.kit.Ledger().front().granted);
}

}  // namespace
}  // namespace citadel
