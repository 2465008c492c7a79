// The level select's buttons, the pause menu's back key and the tutorial's steps.
#include <gtest/gtest.h>

#include "ProgressionScene.h"
#include "battle/core/GameControl.h"
#include "platform/engine/Input.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "progression/Achievements.h"
#include "progression/LevelIcon.h"
#include "progression/LoadingControl.h"
#include "progression/MenuScript.h"
#include "progression/Menucontrol.h"
#include "progression/SelectControl.h"
#include "progression/Tutorial2.h"
#include "ui/battle/UIMainControl.h"

namespace citadel {
namespace {

TEST(SelectControlTest, EveryFifthLevelOffersItsEndlessVariantAndOnlyThen) {
    test::ProgressionScene scene("LevelSelect");
    GameObject& start = GameObject::Create("Start");
    GameObject& endless = GameObject::Create("Endless");
    SelectControl& select = scene.Add<SelectControl>("Select", [&](SelectControl& s) {
        s._BtnStart = start;
        s._BtnEndless = endless;
    });
    // Both buttons are created active, so finding them hidden after this short run shows that the
    // select screen hides them itself until a level is picked.
    scene.RunSeconds(0.05);
    EXPECT_FALSE(start.IsActiveSelf());
    EXPECT_FALSE(endless.IsActiveSelf());
    LevelIcon& icon = scene.Add<LevelIcon>("Icon");
    icon.levelName = "Level 5";
    // The icon hands itself over and the screen takes the level from its levelName, which is why
    // the same icon can be renamed to pick Level 6 later.
    select.GetMessage(icon);
    EXPECT_TRUE(start.IsActiveSelf());
    EXPECT_TRUE(endless.IsActiveSelf());
    select.Endlessbtn();
    // The endless variant is named with two digits, so "Level 5" turns into "Level 05 EndLess".
    // The static _LevelName carries the choice to the loading screen.
    EXPECT_EQ(LoadingControl::_LevelName, "Level 05 EndLess");
    icon.levelName = "Level 6";
    select.GetMessage(icon);
    EXPECT_TRUE(start.IsActiveSelf());
    EXPECT_FALSE(endless.IsActiveSelf());
    select.StartBtn();
    EXPECT_EQ(LoadingControl::_LevelName, "Level 6");
}

TEST(MenuScriptTest, PlayOpensTheTutorialUntilItIsDone) {
    // Only a saved 0 leads to the tutorial; 2 is there to show that values above 1 count as done
    // as well.
    const std::pair<int, const char*> cases[] = {{0, "First Tutorial"}, {1, "LevelSelect"}, {2, "LevelSelect"}};
    for (const auto& [tutorial, target] : cases) {
        test::ProgressionScene scene("Start");
        scene.save.SaveInt(tutorial, "Tutorial");
        MenuScript& menu = scene.Add<MenuScript>("Menu");
        menu.CheckNewBie();
        EXPECT_EQ(LoadingControl::_LevelName, target);
    }
}

// A battle with its interface's controller, which hands the back key on, and its pause menu; the back key is
// pressed for one frame at a time.
struct PausedBattle {
    PausedBattle() : scene("Level 1") {
        GameObject& pause = GameObject::Create("PauseCanvas");
        // Hidden before the menu exists, so a canvas found active later was opened by the back
        // key.
        pause.SetActive(false);
        scene.Add<GameControl>("GameControl");
        scene.Add<UIMainControl>("UIMainControl");
        menu = &scene.Add<Menucontrol>("Menu", [&](Menucontrol& m) { m.PauseCanvas = pause; });
        scene.RunSeconds(0.05);
    }
    // Input state is static and outlives the scene; without the reset a key could leak into the
    // next test.
    ~PausedBattle() { Input::Reset(); }
    // One frame with the key down, then one with it up. Without the second frame two calls in a
    // row would look like one long press, and the second would not register as a new one.
    void PressBack() {
        Input::PressKey(_KeyCode::Escape);
        scene.engine.Frame(test::kFrame);
        Input::ReleaseKey(_KeyCode::Escape);
        scene.engine.Frame(test::kFrame);
    }
    bool Shown() const { return menu->PauseCanvas->IsActiveSelf(); }

    test::ProgressionScene scene;
    Menucontrol* menu = nullptr;
};

TEST(MenucontrolTest, TheBackKeyPausesAndResumesARunningBattleOnly) {
    PausedBattle battle;
    battle.PressBack();
    EXPECT_TRUE(GameControl::IsGamePaused());
    EXPECT_TRUE(battle.Shown());
    // Pausing stops game time but not frames, so the next PressBack is still seen while the time
    // scale is 0.
    EXPECT_EQ(Time::TimeScale(), 0);
    battle.PressBack();
    EXPECT_TRUE(GameControl::IsGamePlaying());
    EXPECT_FALSE(battle.Shown());
    GameControl::GameOver(false);
    battle.PressBack();
    EXPECT_FALSE(battle.Shown()) << "a battle that is over has no pause screen";
    // Pressed twice because one press alone would not show that the finished state also holds
    // against the resume half of the toggle.
    battle.PressBack();
    EXPECT_TRUE(GameControl::IsGameOver());
}

TEST(MenucontrolTest, LeavingThePauseMenuRunsTimeAgainAndTheLoadingScreenOpensItsTarget) {
    PausedBattle battle;
    // PauseFc is called directly here, without the key, to put the time scale at 0 before the menu
    // is left.
    battle.menu->PauseFc();
    battle.menu->menuFc();
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(LoadingControl::_LevelName, "LevelSelect");
}

// A screen opened straight from the pause menu runs in time again: at time scale 0 its loading screen, waiting in
// game time, would never open what the player chose next.
TEST(MenucontrolTest, GoingToAScreenFromThePauseMenuRunsTimeAgainWithoutTheLoadingScreen) {
    PausedBattle battle;
    battle.menu->PauseFc();
    // The name is static and may hold a target from an earlier test. Cleared first, it shows below
    // that GoToFc goes to its screen without setting a loading target.
    LoadingControl::_LevelName = "";
    battle.menu->GoToFc("Start");
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(LoadingControl::_LevelName, "");
}

// A target without a scene is named on the loading screen, then the main menu opens running in time again, also
// when the screen was opened over a battle whose time stood still (where the game-time wait never ended).
TEST(LoadingControlTest, ATargetWithoutASceneIsNamedAndTheMainMenuOpensInTime) {
    for (const float timeScale : {0.0f, 1.0f}) {
        SCOPED_TRACE(timeScale);
        test::ProgressionScene scene("Level 1");
        // This source builds nothing and returns an empty string, so the main menu can open
        // without scene files. "Level 99" still fails, because the level list does not contain it.
        scene.engine.Scenes().SetSource([](const std::string&, Scene&) { return std::string(); });
        Text& message = scene.Add<Text>("Message");
        scene.Add<LoadingControl>("Loading", [&](LoadingControl& l) { l.messageText = message; });
        LoadingControl::_LevelName = "Level 99";
        // With a scale of 0 game time never advances, so the waits below only end if the loading
        // screen counts unscaled time.
        Time::SetTimeScale(timeScale);

        scene.RunSeconds(LoadingControl::loadDelay + 0.1);
        EXPECT_NE(message.text.find("\"Level 99\""), std::string::npos) << message.text;

        // The message stays up for its own delay before the menu opens, so the two waits are run
        // one after the other and the text is checked in between.
        scene.RunSeconds(LoadingControl::failedDelay + 0.1);
        EXPECT_EQ(Time::TimeScale(), 1);
        // Asserted rather than expected, because the next line dereferences the scene.
        ASSERT_NE(scene.engine.Scenes().GetActiveScene(), nullptr);
        EXPECT_EQ(scene.engine.Scenes().GetActiveScene()->Name(), "Start");
    }
}

TEST(Tutorial2Test, FifteenStepsThroughSeventeenPanelsThenNothing) {
    test::ProgressionScene scene("First Tutorial");
    std::vector<Ref<GameObject>> panels;
    for (int i = 0; i < 17; ++i) {
        GameObject& panel = GameObject::Create("Panel" + std::to_string(i));
        // The tutorial begins with the first panel open; the first press then replaces it with
        // panel 1.
        panel.SetActive(i == 0);
        panels.emplace_back(&panel);
    }
    Tutorial2& tutorial = scene.Add<Tutorial2>("Tutorial", [&](Tutorial2& t) { t.ListTT = panels; });
    scene.save.SaveInt(0, "Tutorial");
    // Collects the indices of the active panels in ascending order, so one comparison catches both
    // a missing panel and one left open.
    auto shown = [&] {
        std::vector<int> indices;
        for (int i = 0; i < 17; ++i)
            if (panels[i]->IsActiveSelf()) indices.push_back(i);
        return indices;
    };
    // From the third press, panel 16 stays up beside the step's own panel until press 13. Press 14
    // goes back to panel 3 together with 14, and from then on the picture no longer changes.
    const std::vector<std::vector<int>> expected = {{1},      {2},     {3, 16}, {4, 16},  {5, 16},  {6, 16},
                                                    {7, 16},  {8, 16}, {9, 16}, {10, 16}, {11, 16}, {12, 16},
                                                    {13, 16}, {3, 14}, {3, 14}, {3, 14}};
    for (size_t press = 0; press < expected.size(); ++press) {
        tutorial.BtnFc();
        EXPECT_EQ(shown(), expected[press]) << "press " << press + 1;
        // Press 14 already shows the final panels, but the tutorial is saved as done only at press
        // 15; press 16 must change neither.
        EXPECT_EQ(scene.save.LoadInt("Tutorial"), press + 1 >= 15 ? 1 : 0) << "press " << press + 1;
    }
}

TEST(AchievementsTest, EachThresholdHoldsEveryLowerOne) {
    // Amounts just below and exactly on 100, 500, 5000 and 50000 show that reaching a threshold is
    // enough. The names come back in order, so 5000 Gear earns "quest1" to "quest4".
    const std::pair<int, size_t> cases[] = {{99, 0},   {100, 1},   {499, 1},   {500, 2},  {4999, 3},
                                            {5000, 4}, {10000, 5}, {49999, 5}, {50000, 6}};
    for (const auto& [gear, count] : cases) {
        const std::vector<std::string> earned = Achievements::EarnedBy(gear);
        ASSERT_EQ(earned.size(), count) << gear;
        for (size_t i = 0; i < count; ++i) EXPECT_EQ(earned[i], "quest" + std::to_string(i + 1));
    }
}

}  // namespace
}  // namespace citadel
