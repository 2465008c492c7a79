// The shop as a player works it: tabs, rows, the store's dialog and message window with the mouse, the balance
// counting to its new value, and what was bought reaching the towers of the next battle.
#include <gtest/gtest.h>

#include <string>

#include "app/HeadlessSession.h"
#include "battle/abilities/AbilityManager.h"
#include "battle/core/ObjectPoolManager.h"
#include "battle/field/TowerDB.h"
#include "battle/field/UnitTower.h"
#include "platform/PurchaseKit.h"
#include "platform/ScratchDirectory.h"
#include "platform/engine/Content.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Text.h"
#include "platform/local/PurchaseDialog.h"
#include "progression/IAPListener.h"
#include "progression/SaveKeys.h"
#include "progression/ShopMenu.h"
#include "progression/ShopUpgradeItem.h"
#include "progression/UpdateFunds.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr size_t kGunEntry = 4;  // the first of the gun line in the tower database

// Works the shop through simulated mouse clicks in a headless session with a save directory of its
// own. Each test opens the shop with a chosen balance, clicks its way through and then reads the
// texts, the save or the towers. Start is loaded first in SetUp, so the keys of a first run exist
// before a test writes its Gear.
class ShopScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(data.Path().empty());
        HeadlessOptions options;
        options.dataDir = data.Path().string();
        options.screenSize = {1280, 720};
        session = std::make_unique<HeadlessSession>(options);
        ASSERT_EQ(session->Error(), "");
        ASSERT_EQ(GetEngine().Scenes().LoadSceneNow("Start"), "");  // the first run's keys
        Run(0.1f);
    }
    void TearDown() override {
        // The session ends first; Input and Screen are static and outlive it, so they are reset to
        // keep the mouse and screen size of one test out of the next.
        session.reset();
        Input::Reset();
        Screen::Reset();
        // The upgrades bought here were written into the tower and ability databases, which outlive the session;
        // a later battle in this process, with a save of its own, must start from the shipped values.
        Content::SetRoot(CITADEL_CONTENT_DIR);
    }

    Engine& GetEngine() { return session->GetEngine(); }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) GetEngine().Frame(kFrame);
    }
    void Click(const GameObject& element) {
        // Checked before the click because the mouse acts on a position: a hidden element still
        // has a rectangle, and the click would land on whatever is shown there.
        ASSERT_TRUE(element.IsActive()) << element.name << " is hidden";
        Input::SetMousePosition(element.GetComponent<RectTransform>()->GetWorldRect().Center());
        Input::PressMouseButton(0);
        GetEngine().Frame(kFrame);
        Input::ReleaseMouseButton(0);
        GetEngine().Frame(kFrame);
    }
    // Writes the balance before the scene loads, so the shop starts from it. The returned
    // reference is good only until the next scene is loaded. After the 0.1 s run here the balance
    // label may still be counting.
    ShopMenu& OpenShop(int gear) {
        session->Save().SaveInt(gear, SaveKeys::gear);
        EXPECT_EQ(GetEngine().Scenes().LoadSceneNow("ShopScreen"), "");
        Run(0.1f);
        ShopMenu* shop = GetEngine().Scenes().FindObjectOfType<ShopMenu>();
        // EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_NE(shop, nullptr);
        return *shop;
    }
    static ShopUpgradeItem& Row(ShopMenu& shop, const std::string& key) {
        for (ShopUpgradeItem* row : shop.Rows())
            if (row->Key() == key) return *row;
        // A missing row throws, since there is no row to return; GoogleTest reports the exception
        // as a failure of the test.
        throw std::runtime_error("no row for " + key);
    }
    // Opens the row's tab and buys its next level, confirmed in the store's dialog.
    void BuyNextLevel(ShopMenu& shop, const std::string& tab, const std::string& key) {
        // The row's button can be clicked only while its tab is open. A tab name that matches
        // nothing clicks nothing.
        for (GameObject* tabObj : shop.Tabs())
            if (tabObj->name == tab) Click(*tabObj);
        Click(*Row(shop, key).buyButton);
        // The balance must cover the price, because the store refuses a poorer player without
        // opening its dialog.
        const PurchaseDialog* dialog = GetEngine().Scenes().FindObjectOfType<PurchaseDialog>();
        ASSERT_NE(dialog, nullptr);
        Click(*dialog->confirmButton);
    }
    // Gives the database's own tower rather than a copy built in battle, so a test can see what
    // the upgrades wrote there. Gun(0) is entry 4 and Gun(3) entry 7; an index past the list
    // throws.
    const UnitTower& Gun(size_t i) { return *UnitTower::Of(TowerDB::Get().towerList.at(kGunEntry + i)); }

    test::ScratchDirectory data;
    std::unique_ptr<HeadlessSession> session;
};

TEST_F(ShopScreenTest, EveryUpgradeHasARowAndEachTabShowsItsLine) {
    ShopMenu& shop = OpenShop(0);
    ASSERT_EQ(shop.Rows().size(), 32u);
    ASSERT_EQ(shop.Tabs().size(), 8u);
    size_t shownOverAllTabs = 0;
    for (GameObject* tab : shop.Tabs()) {
        Click(*tab);
        // A row adds one for each tab it is active on, so a row left off its tab lowers the sum
        // and a row shown on a second tab raises it.
        for (ShopUpgradeItem* row : shop.Rows()) shownOverAllTabs += row->GetGameObject().IsActive() ? 1 : 0;
    }
    EXPECT_EQ(shownOverAllTabs, 32u) << "each row on exactly one tab";
    // The texts are read whatever tab the loop left open: a row carries them even while it is
    // hidden.
    const ShopUpgradeItem& gunRange = Row(shop, "GunRange");
    EXPECT_EQ(gunRange.titleText->text, "Gun range");
    EXPECT_EQ(gunRange.levelText->text, "Level 0 of 4");
    EXPECT_EQ(gunRange.nowText->text, "Now: Base range");
    EXPECT_EQ(gunRange.nextText->text, "Level 1: Range +7%");
    EXPECT_EQ(gunRange.priceText->text, "100 Gear");
    EXPECT_EQ(Row(shop, "SlowAoe").levelText->text, "Level 0 of 1");
    EXPECT_EQ(Row(shop, "Laser1Kill").nextText->text, "Level 1: 1-2% chance to destroy a creep outright");
    EXPECT_EQ(Row(shop, "AtomTime").nextText->text, "Level 1: Ready again after 108 s");
    EXPECT_EQ(shop.productButtons.front().label->text, "2.000 Gear\n$0.99");
    EXPECT_EQ(shop.productButtons.back().label->text, "Remove ads\n+1.000 Gear\n$2.99");
}

TEST_F(ShopScreenTest, ABoughtLevelShowsInItsRowAndTheBalanceCountsDownToIt) {
    ShopMenu& shop = OpenShop(1000);
    const UpdateFunds* funds = GetEngine().Scenes().FindObjectOfType<UpdateFunds>();
    ASSERT_NE(funds, nullptr);
    // The label must have reached 1000 before the purchase, or the check halfway through the
    // countdown would start from some lower number.
    Run(2.1f);
    EXPECT_EQ(funds->label->text, "1000");
    BuyNextLevel(shop, "Gun", "GunRange");
    const ShopUpgradeItem& row = Row(shop, "GunRange");
    EXPECT_EQ(row.levelText->text, "Level 1 of 4");
    EXPECT_EQ(row.nowText->text, "Now: Range +7%");
    EXPECT_EQ(row.priceText->text, "220 Gear");
    // The save drops to 900 at once, while the label is still on its way there.
    EXPECT_EQ(session->Save().LoadInt(SaveKeys::gear), 900);
    Run(1.0f);
    // One second into the countdown the label must lie strictly between the two balances, which
    // shows that it counts and does not jump.
    const int halfway = std::stoi(funds->label->text);
    EXPECT_GT(halfway, 900);
    EXPECT_LT(halfway, 1000);
    Run(1.1f);
    EXPECT_EQ(funds->label->text, "900");
}

TEST_F(ShopScreenTest, TheMessageWindowShowsTheOutcomeAndItsButtonClosesIt) {
    ShopMenu& shop = OpenShop(50);
    Click(*Row(shop, "GoldMine").buyButton);  // 900 Gear: the store refuses before asking
    ASSERT_TRUE(shop.messageWindow->IsActive());
    const IAPListener* listener = shop.listener.Get();
    EXPECT_EQ(listener->messageText->text, "You need 900 gear for Gold mine yield, level 1 and have 50.");
    Click(*shop.messageCloseButton);
    EXPECT_FALSE(shop.messageWindow->IsActive());
    Click(*shop.productButtons.front().button);
    Click(*GetEngine().Scenes().FindObjectOfType<PurchaseDialog>()->confirmButton);
    EXPECT_EQ(listener->messageText->text, "2.000 Gear were added to your balance!");
    // 50 Gear plus the pack's 2000.
    EXPECT_EQ(session->Save().LoadInt(SaveKeys::gear), 2050);
    Click(*shop.messageCloseButton);
    Click(*shop.restoreButton);
    EXPECT_EQ(listener->messageText->text, "Restored transactions!");
    // Restoring transactions must not grant the pack a second time, so the balance stays at 2050.
    EXPECT_EQ(session->Save().LoadInt(SaveKeys::gear), 2050);
    // With no current kit the shop has no store to ask, and the click on a product must end in a
    // message instead of a dialog.
    PurchaseKit::SetCurrent(nullptr);
    Click(*shop.messageCloseButton);
    Click(*shop.productButtons.front().button);
    EXPECT_EQ(listener->messageText->text, "The store cannot be reached.");
    // The current kit is set for the whole process, so the session's own is put back before the
    // test ends.
    PurchaseKit::SetCurrent(&session->Services().Purchases());
}

// Paid for on a screen without a listener (or with the game closed before the grant): the shop grants it once.
TEST_F(ShopScreenTest, APurchaseNeverGrantedIsGrantedOnceWhenTheShopOpens) {
    // The kit is used directly while the Start scene is loaded, with AnswerDialog standing in for
    // the click on the confirm button.
    LocalPurchaseKit& kit = session->Services().Purchases();
    // The store keeps a Gear balance apart from the one in the save; both have to begin at 1000
    // for the sums below to agree.
    kit.SetFunds("gear", 1000);
    for (const char* id : {"GunRange1", "small_pack"}) {
        kit.PurchaseProduct(id);
        kit.AnswerDialog(true);
    }
    // Shows that the purchase is still waiting: it was confirmed, but the level has not reached
    // the save.
    ASSERT_EQ(session->Save().LoadInt("GunRange"), 0);
    OpenShop(1000);
    EXPECT_EQ(session->Save().LoadInt("GunRange"), 1);
    // Both waiting purchases settle on one opening: 100 is taken for the range and 2000 added by
    // the pack, which makes 2900.
    EXPECT_EQ(session->Save().LoadInt(SaveKeys::gear), 1000 - 100 + 2000);
    EXPECT_EQ(kit.GetFunds("gear"), 2900);
    ASSERT_EQ(GetEngine().Scenes().LoadSceneNow("Start"), "");
    Run(0.1f);
    // Passing the saved balance back leaves it unchanged by OpenShop's own write. A second grant
    // would then show as 2900 - 100 + 2000 = 4800.
    OpenShop(session->Save().LoadInt(SaveKeys::gear));
    EXPECT_EQ(session->Save().LoadInt(SaveKeys::gear), 2900);
    EXPECT_EQ(kit.GetFunds("gear"), 2900);
}

// The tower database lives as long as the process, so the upgrade must be written again at each battle's start.
TEST_F(ShopScreenTest, UpgradeLevelsBoughtReachTheTowersOfTheNextBattle) {
    ASSERT_EQ(GetEngine().Scenes().LoadSceneNow("Level 1"), "");
    Run(0.1f);
    // The first battle runs without upgrades and pins the shipped values that the later factors
    // are applied to.
    EXPECT_FLOAT_EQ(Gun(0).stats.front().range, 4);
    EXPECT_FLOAT_EQ(AbilityManager::GetAbilityList()->front().cooldown, 120);
    ShopMenu& shop = OpenShop(5000);
    BuyNextLevel(shop, "Gun", "GunRange");
    BuyNextLevel(shop, "Gun", "GunRange");
    BuyNextLevel(shop, "Gun", "GunDamage");
    BuyNextLevel(shop, "Atom bomb", "AtomTime");
    EXPECT_EQ(session->Save().LoadInt("GunRange"), 2);
    // The two range levels cost 100 and 220, the damage level 640 and the ability level 950, which
    // leaves 3090.
    EXPECT_EQ(session->Save().LoadInt(SaveKeys::gear), 5000 - 100 - 220 - 640 - 950);
    ASSERT_EQ(GetEngine().Scenes().LoadSceneNow("Level 1"), "");
    // The towers a build takes are copied while the battle loads, before its first frame, and carry the upgrades.
    const int pool = ObjectPoolManager::GetPoolID(&Gun(0).GetGameObject());
    // The pool number is used as an index on the next line, so a negative one has to stop the test
    // here.
    ASSERT_GE(pool, 0) << "no pool of the gun tower after the load";
    const std::vector<Ref<GameObject>>& parked = ObjectPoolManager::instance->poolList[pool].inactiveList;
    ASSERT_FALSE(parked.empty());
    // Two range levels give +13% of the base and not +7% twice: 4 * 1.13 is 4.52, while 4 * 1.07 *
    // 1.07 would be about 4.58.
    for (const Ref<GameObject>& copy : parked)
        EXPECT_FLOAT_EQ(copy.Get()->GetComponent<UnitTower>()->stats.front().range, 4 * 1.13f);
    Run(0.1f);
    // Checked again after some frames: an upgrade applied a second time would give 4 * 1.13 *
    // 1.13, about 5.11.
    EXPECT_FLOAT_EQ(Gun(0).stats.front().range, 4 * 1.13f);
    // An upgrade covers more than the first gun of the line: this one goes from 6 to 6.78.
    EXPECT_FLOAT_EQ(Gun(3).stats.front().range, 6 * 1.13f);
    EXPECT_FLOAT_EQ(Gun(1).stats.front().damageMin, 12 * 1.1f);
    EXPECT_FLOAT_EQ(Gun(1).stats.front().damageMax, 16 * 1.1f);
    // 108 is 120 less a tenth, the same figure the row of this upgrade shows the player.
    EXPECT_FLOAT_EQ(AbilityManager::GetAbilityList()->front().cooldown, 108);
}

}  // namespace
}  // namespace citadel
