// A new player's way from the main menu to a won level's result and on to the next level, through the window's own
// events: once with the mouse, once with touches as SDL delivers them. The menus are tapped; the battles are fought
// by the basic bot, as the battle walkthrough covers building by hand. Each result screen is drawn and checked.
#include <gtest/gtest.h>

#include <string>

#include "app/BattleBot.h"
#include "app/DrawnTest.h"
#include "app/HeadlessSession.h"
#include "app/Screenshot.h"
#include "app/WindowPointer.h"
#include "battle/core/GameControl.h"
#include "platform/ScratchDirectory.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "platform/local/AdPanel.h"
#include "progression/ControlLvSelect.h"
#include "progression/LevelIcon.h"
#include "progression/MenuScript.h"
#include "progression/MyCanvasControl.h"
#include "progression/SelectControl.h"
#include "progression/Tutorial2.h"

namespace citadel {
namespace {

using test::kWalkFrame;
using test::kWalkWindow;
using test::Pointer;

constexpr double kBattleLimit = 900;  // game seconds a bot's battle may take

class GameWalkthroughTest : public ::testing::TestWithParam<Pointer> {
protected:
    void SetUp() override {
        test::OpenScreenshot(screenshot);
        if (!screenshot) return;
        HeadlessOptions options;
        options.dataDir = data.Path().string();
        options.screenSize = glm::ivec2(kWalkWindow);
        session = std::make_unique<HeadlessSession>(options);
        ASSERT_EQ(session->Error(), "");
        ASSERT_EQ(session->GetEngine().Scenes().LoadSceneNow("Start"), "");
        Run(0.5);
    }
    void TearDown() override {
        session.reset();
        Input::Reset();
        Screen::Reset();
        Time::SetTimeScale(1);
    }

    Engine& GetEngine() { return session->GetEngine(); }
    std::string CurrentScreen() { return session->Services().Levels().CurrentLevelName(); }
    void Run(double seconds) { test::RunFrames(GetEngine(), seconds); }

    // A press on the element's centre for one frame, released on the next, as the window reports it.
    void Tap(const GameObject& element) {
        ASSERT_TRUE(element.IsActive()) << element.name << " is hidden";
        test::TapThroughTheWindow(GetEngine(), GetParam(),
                                  element.GetComponent<RectTransform>()->GetWorldRect().Center());
        Run(0.3);
    }
    template <class T>
    T* Find() {
        return GetEngine().Scenes().FindObjectOfType<T>();
    }
    // Waits for the loading screen to hand over to `screen`.
    void ExpectScreen(const std::string& screen) {
        for (double t = 0; t < 5 && CurrentScreen() != screen; t += kWalkFrame) GetEngine().Frame(kWalkFrame);
        EXPECT_EQ(CurrentScreen(), screen);
        Run(0.3);
    }
    // The plain reward may be followed by an interstitial (when one was loaded); the player closes it.
    void CloseAnyAdvertisement() {
        if (const AdPanel* panel = Find<AdPanel>()) Tap(*panel->closeButton);
        EXPECT_FALSE(session->Services().Ads().Showing());
    }
    void FightWithTheBot() {
        BattleBot::Add("basic");
        for (double t = 0; t < kBattleLimit && !GameControl::IsGameOver(); t += kWalkFrame)
            GetEngine().Frame(kWalkFrame);
        ASSERT_TRUE(GameControl::IsGameOver());
        ASSERT_TRUE(GameControl::HasPlayerWon());
        Run(0.3);
    }
    // The victory panel is drawn: hiding it changes the picture where it lies.
    void ExpectVictoryDrawn(MyCanvasControl& result) {
        ASSERT_TRUE(result.VicCanvas->IsActive());
        std::string error;
        const Picture shown = screenshot->Take(GetEngine().Scenes(), error);
        ASSERT_EQ(error, "");
        result.VicCanvas->SetActive(false);
        const Picture hidden = screenshot->Take(GetEngine().Scenes(), error);
        result.VicCanvas->SetActive(true);
        const glm::ivec2 centre(kWalkWindow * 0.5f);
        EXPECT_NE(glm::u8vec4(shown.At(centre) * 255.0f), glm::u8vec4(hidden.At(centre) * 255.0f));
    }
    void ChooseAndPlay(const std::string& level) {
        const ControlLvSelect* board = Find<ControlLvSelect>();
        ASSERT_NE(board, nullptr);
        for (const Ref<LevelIcon>& icon : board->Icons()) {
            if (icon->levelName != level) continue;
            Tap(icon->GetGameObject());
            const SelectControl* select = Find<SelectControl>();
            ASSERT_NE(select, nullptr);
            Tap(*select->_BtnStart);
            return;
        }
        FAIL() << "no icon for " << level;
    }

    test::ScratchDirectory data;
    std::unique_ptr<Screenshot> screenshot;
    std::unique_ptr<HeadlessSession> session;
};

TEST_P(GameWalkthroughTest, FromTheMainMenuThroughTheTutorialToAWonLevelAndTheNextOneUnlocked) {
    const MenuScript* menu = Find<MenuScript>();
    ASSERT_NE(menu, nullptr);
    Tap(*menu->playButton);
    ExpectScreen("First Tutorial");
    const Tutorial2* tutorial = Find<Tutorial2>();
    ASSERT_NE(tutorial, nullptr);
    for (int press = 0; press < Tutorial2::doneCount; ++press) Tap(*tutorial->nextButton);
    EXPECT_EQ(session->Save().LoadInt("Tutorial"), 1);
    FightWithTheBot();
    MyCanvasControl* result = Find<MyCanvasControl>();
    ASSERT_NE(result, nullptr);
    Tap(*result->x1Button);
    ASSERT_NE(Find<AdPanel>(), nullptr) << "the interstitial the main menu loaded follows the plain reward";
    CloseAnyAdvertisement();
    ExpectScreen("LevelSelect");

    ChooseAndPlay("Level 1");
    ExpectScreen("Level 1");
    FightWithTheBot();
    result = Find<MyCanvasControl>();
    ASSERT_NE(result, nullptr);
    ExpectVictoryDrawn(*result);
    const int stars = result->StarNum;
    EXPECT_GE(stars, 1);
    Tap(*result->x1Button);
    EXPECT_EQ(session->Save().LoadInt("Gear"), stars * 20);
    CloseAnyAdvertisement();
    ExpectScreen("LevelSelect");
    EXPECT_FALSE(session->Services().Levels().IsLocked("Level 2"));
    const ControlLvSelect* board = Find<ControlLvSelect>();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->Icons().at(1)->GetComponent<Button>()->interactable) << "Level 2's icon can be tapped";
    EXPECT_EQ(board->TextGear->text, std::to_string(stars * 20));
}

INSTANTIATE_TEST_SUITE_P(Pointers, GameWalkthroughTest, ::testing::Values(Pointer::Mouse, Pointer::Touch),
                         test::PointerName);

}  // namespace
}  // namespace citadel
