// The economy's screens as the content builds them: the main menu's buttons open the daily gift and the spin
// machine through the loading screen, each screen shows the balance, and its own buttons work.
#include <gtest/gtest.h>

#include "app/HeadlessSession.h"
#include "platform/SaveStore.h"
#include "platform/ScratchDirectory.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "progression/GiftControl.h"
#include "progression/MachineScript.h"
#include "progression/MenuScript.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Each test gets a session on a scratch data folder of its own, so it begins with an empty save
// and without another test's purchases. The tests change the save directly, press buttons through
// Click and let game time pass in fixed frames, so no real waiting is involved.
class EconomyScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessOptions options;
        options.dataDir = data.Path().string();
        session = std::make_unique<HeadlessSession>(options);
        ASSERT_EQ(session->Error(), "");
        ASSERT_EQ(session->GetEngine().Scenes().LoadSceneNow("Start"), "");
        Run(0.3);
    }
    // The session goes first, while its data folder still exists. The time scale is static state
    // that outlives the session, so it is put back to 1 for the next test.
    void TearDown() override {
        session.reset();
        Time::SetTimeScale(1);
    }

    Engine& GetEngine() { return session->GetEngine(); }
    std::string CurrentScreen() { return session->Services().Levels().CurrentLevelName(); }
    // Steps whole frames until the time is covered: Run(0.1) plays 6 frames and Run(0.3) plays 18.
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) GetEngine().Frame(kFrame);
    }
    // Clicks the button at `path` of the active scene.
    void Click(const std::string& path) {
        // Raises the button's event directly, without a pointer, so it does not show that a tap
        // would reach the button; the checks before it cover a missing or hidden object. A failed
        // ASSERT leaves only this helper, and the calling test goes on.
        GameObject* object = GetEngine().Scenes().GetActiveScene()->FindByPath(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->IsActive()) << path << " is hidden";
        Button* button = object->GetComponent<Button>();
        ASSERT_NE(button, nullptr) << path;
        button->onClick.Raise();
        Run(0.1);
    }
    void ExpectScreen(const std::string& screen) {
        // Scene changes pass through the loading screen, so frames run until the name matches, for
        // at most 5 game seconds. The extra 0.2 seconds let the new screen run some frames before
        // its texts are read.
        for (double t = 0; t < 5 && CurrentScreen() != screen; t += kFrame) GetEngine().Frame(kFrame);
        ASSERT_EQ(CurrentScreen(), screen);
        Run(0.2);
    }
    // A missing object or text yields a marker with the path instead of a null access, so the
    // failed comparison says what was not found.
    std::string TextAt(const std::string& path) {
        GameObject* object = GetEngine().Scenes().GetActiveScene()->FindByPath(path);
        const Text* text = object != nullptr ? object->GetComponent<Text>() : nullptr;
        return text != nullptr ? text->text : "<no text at " + path + ">";
    }
    template <class T>
    T* Find() {
        return GetEngine().Scenes().FindObjectOfType<T>();
    }

    test::ScratchDirectory data;
    std::unique_ptr<HeadlessSession> session;
};

TEST_F(EconomyScreensTest, TheDailyGiftOpensFromTheMenuAndLeadsBack) {
    session->Save().SaveInt(321, "Gear");
    Click("Canvas/ButtonGift");
    ExpectScreen("DailyGift");
    ASSERT_NE(Find<GiftControl>(), nullptr);
    EXPECT_EQ(TextAt("Canvas/TopBar/Gear/Text"), "321");
    EXPECT_EQ(TextAt("Canvas/Gift/Amount"), "0") << "the count starts with the first visit";
    EXPECT_FALSE(Find<GiftControl>()->GiftBtn->IsActive());
    // The visit itself must leave this key in the save, even though there is no gift to take yet.
    EXPECT_TRUE(session->Save().HasKey("YearNow"));
    Click("Canvas/TopBar/ButtonBack");
    ExpectScreen("Start");
}

TEST_F(EconomyScreensTest, TheSpinMachineSpinsPaysAndLeadsBack) {
    Click("Canvas/ButtonSpin");
    ExpectScreen("LuckySpin");
    EXPECT_EQ(TextAt("Canvas/Online"), MachineScript::onlineText);
    Click("Canvas/ButtonSpin");
    // Waits a little longer than the spin lasts, so that the prize has been paid before the
    // balance is read.
    Run(MachineScript::spinSeconds + 0.2);
    const int gear = session->Save().LoadInt("Gear");
    EXPECT_GT(gear, 0);
    EXPECT_EQ(TextAt("Canvas/TopBar/Gear/Text"), std::to_string(gear));
    // The save started without Gear, so the balance is exactly this one win and must equal the
    // amount shown in the pool.
    EXPECT_EQ(TextAt("Canvas/Pool/Amount"), std::to_string(gear));
    EXPECT_NE(TextAt("Canvas/Machine/Prize/Text"), " ");
    Click("Canvas/TopBar/ButtonBack");
    ExpectScreen("Start");
}

// The machine's purchase buttons go through the store's confirmation dialog; the grant shows in its balance.
TEST_F(EconomyScreensTest, TheSpinMachineSellsTheGearPackAndTheRemovalOfAds) {
    session->Save().SaveInt(10, "Gear");
    Click("Canvas/ButtonSpin");
    ExpectScreen("LuckySpin");
    LocalPurchaseKit& kit = session->Services().Purchases();
    Click("Canvas/ButtonBuyGear");
    ASSERT_TRUE(kit.DialogShowing());
    kit.AnswerDialog(true);
    Run(0.1);
    // The pack adds 26000 to the 10 saved above.
    EXPECT_EQ(session->Save().LoadInt("Gear"), 26010);
    EXPECT_EQ(TextAt("Canvas/TopBar/Gear/Text"), "26010");
    Click("Canvas/ButtonRemoveAds");
    ASSERT_TRUE(kit.DialogShowing());
    kit.AnswerDialog(true);
    Run(0.1);
    EXPECT_EQ(session->Save().LoadInt("Ads"), 1);
    // Removing the ads also grants 1000 Gear: 26010 + 1000 = 27010.
    EXPECT_EQ(TextAt("Canvas/TopBar/Gear/Text"), "27010");
    Click("Canvas/ButtonBuyGear");
    kit.AnswerDialog(false);
    Run(0.1);
    EXPECT_EQ(session->Save().LoadInt("Gear"), 27010) << "a cancelled purchase grants nothing";
}

TEST_F(EconomyScreensTest, TheSettingsScreenSavesToTheCloudFolderAndRestoresFromIt) {
    session->Save().SaveInt(2, "GunRange");
    session->Save().SaveInt(900, "Gear");
    Click("Canvas/ButtonSettings");
    ExpectScreen("Settings");
    EXPECT_EQ(TextAt("Canvas/Cloud/Status"), "Open done");
    Click("Canvas/Cloud/ButtonSave");
    EXPECT_EQ(TextAt("Canvas/Cloud/Status"), "Saved to the cloud.");
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "cloud" / "TestingSameName.save"));
    // Both values are changed after the save to the cloud, so finding 2 and 900 again proves that
    // the restore wrote them back.
    session->Save().SaveInt(0, "GunRange");
    session->Save().SaveInt(5, "Gear");
    Click("Canvas/Cloud/ButtonRestore");
    EXPECT_EQ(TextAt("Canvas/Cloud/Status"), "Restored from the cloud: 900 Gear, the campaign open up to Level 1.");
    EXPECT_EQ(session->Save().LoadInt("GunRange"), 2);
    Click("Canvas/TopBar/ButtonBack");
    ExpectScreen("Start");
}

// The main menu's offer to remove advertisements shows while they are on, leads to the shop, and is gone once
// they were removed.
TEST_F(EconomyScreensTest, TheMenusRemoveAdsOfferLeadsToTheShopUntilAdsAreRemoved) {
    // Looks the button up on every call, because the scene is loaded again between the checks and
    // a pointer kept from before would belong to the old one.
    const auto offerShown = [this] {
        const GameObject* offer = GetEngine().Scenes().GetActiveScene()->FindByPath("Canvas/ButtonRemoveAds");
        return offer != nullptr && offer->IsActive();
    };
    ASSERT_EQ(GetEngine().Scenes().LoadSceneNow("Start"), "");
    Run(0.2);
    EXPECT_TRUE(offerShown());
    Click("Canvas/ButtonRemoveAds");
    ExpectScreen("ShopScreen");
    // Sets the same key that buying the removal of ads sets to 1, then loads the menu again so
    // that it starts with the new value.
    session->Save().SaveInt(1, "Ads");
    ASSERT_EQ(GetEngine().Scenes().LoadSceneNow("Start"), "");
    Run(0.2);
    EXPECT_FALSE(offerShown());
}

}  // namespace
}  // namespace citadel
