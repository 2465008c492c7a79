/*
 * Checks how the interface controller turns pointer and key input into tower selection, panel
 * fades, pauses and end-of-battle events. The fixture sets up one tower at the origin under a
 * camera, and the tests feed the static Input state and step frames, because the controller reacts
 * to input while a frame runs. Selection, fades and the perk menu are reached through static calls
 * on UIMainControl, so the tests read results from there instead of from an instance. Input and
 * the time scale are shared between tests and are reset after each fixture test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/core/BattleTestScene.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/field/FieldViews.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/CanvasScaler.h"
#include "platform/engine/Content.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Time.h"
#include "ui/battle/UIMainControl.h"
#include "ui/battle/UITowerView.h"

namespace citadel {
namespace {

using test::BattleTestScene;
using test::kFrame;

// A battle with a camera looking at one tower at the origin, and the interface controller.
class UIMainControlTest : public ::testing::Test {
protected:
    // The tower gets the tower layer and a collider of radius 1 around its foot, which is what a
    // tap is tested against. The closing frame lets the controller and the event system start
    // before any input is fed.
    void SetUp() override {
        Screen::SetSize(800, 600);
        camera = &test::AddCameraLookingAtOrigin();
        GameObject& towerObject = GameObject::Create("Tower");
        towerObject.layer = Citadel::GetLayerTower();
        towerObject.AddComponent<SphereCollider>().radius = 1.0f;
        tower = &towerObject.AddComponent<UnitTower>();
        control = &scene.Add<UIMainControl>("UIMainControl");
        scene.Add<EventSystem>("EventSystem");
        scene.engine.Frame(kFrame);
    }
    // Both are static state: a button left down or a frozen clock would leak into the next test.
    void TearDown() override {
        Input::Reset();
        Time::SetTimeScale(1);
    }
    // Projects the tower's world position to pixels, so the tests don't depend on where the camera
    // stands.
    glm::vec2 TowerOnScreen() const {
        const glm::vec3 point = camera->WorldToScreenPoint({0, 0, 0});
        return {point.x, point.y};
    }
    // Press and release get a frame apiece, because a tap is decided when the pointer lifts and
    // the controller has to have seen it go down first.
    void Click(glm::vec2 at) {
        Input::SetMousePosition(at);
        Input::PressMouseButton(0);
        scene.engine.Frame(kFrame);
        Input::ReleaseMouseButton(0);
        scene.engine.Frame(kFrame);
    }
    // Real frames of `seconds` in all; game time does not move while the time scale is 0.
    void RunReal(float seconds) {
        // Steps whole frames, so the run can overshoot by less than one frame; the checks on
        // timing leave room for that.
        for (float t = 0; t < seconds; t += kFrame) scene.engine.Frame(kFrame);
    }

    BattleTestScene scene;
    // These three point into the scene, which owns the objects; the fixture never deletes them.
    Camera* camera = nullptr;
    UnitTower* tower = nullptr;
    UIMainControl* control = nullptr;
};

TEST_F(UIMainControlTest, ATapOnATowerSelectsItAndATapBesideItClearsTheSelection) {
    Click(TowerOnScreen());
    EXPECT_EQ(UIMainControl::GetSelectedTower(), tower);
    // The tower is at the middle of the 800-pixel width, so 300 to the right is about x = 700: off
    // the tower yet still on the screen.
    Click(TowerOnScreen() + glm::vec2(300, 0));
    EXPECT_EQ(UIMainControl::GetSelectedTower(), nullptr);
}

TEST_F(UIMainControlTest, TwoFingersSelectNothingWhateverTheFirstDoes) {
    Input::BeginTouch(0, TowerOnScreen());
    // The second finger lands in a corner, far from the tower, so it is the number of fingers and
    // not their position that blocks the selection.
    Input::BeginTouch(1, {10, 10});
    scene.engine.Frame(kFrame);
    EXPECT_EQ(UIMainControl::GetSelectedTower(), nullptr);

    // Both fingers lift and a frame passes, so the next touch begins as a single one.
    Input::EndTouch(0);
    Input::EndTouch(1);
    scene.engine.Frame(kFrame);
    Input::BeginTouch(0, TowerOnScreen());
    scene.engine.Frame(kFrame);
    EXPECT_EQ(UIMainControl::GetSelectedTower(), nullptr) << "a press alone selects nothing";
    Input::EndTouch(0);
    scene.engine.Frame(kFrame);
    EXPECT_EQ(UIMainControl::GetSelectedTower(), tower) << "one finger alone does select, once it lifts";
}

// The tower is tapped on its model: the collider at its foot is missed, the turret above it is hit.
TEST_F(UIMainControlTest, ATapOnATowersModelAboveItsColliderSelectsIt) {
    // The turret has a renderer but no collider, and at height 4 it is well above the collider's
    // top at 1. A hit there can only come from testing the model.
    GameObject& turret = GameObject::Create("Turret", &tower->GetTransform());
    turret.GetTransform().SetLocalPosition({0, 4, 0});
    turret.GetTransform().SetLocalScale({1, 1, 1});
    turret.AddComponent<MeshRenderer>();
    const glm::vec3 turretOnScreen = camera->WorldToScreenPoint({0, 4, 0});
    Click({turretOnScreen.x, turretOnScreen.y});
    EXPECT_EQ(UIMainControl::GetSelectedTower(), tower);
    // 40 pixels off on both axes leaves the model, and the miss also clears the selection made
    // just before.
    Click({turretOnScreen.x + 40, turretOnScreen.y + 40});
    EXPECT_EQ(UIMainControl::GetSelectedTower(), nullptr) << "beside the model is no tower";
}

// A press that travels is a pan: letting it go selects nothing, wherever it went down or came up.
TEST_F(UIMainControlTest, APressThatMovesIsNoTap) {
    Input::SetMousePosition(TowerOnScreen());
    Input::PressMouseButton(0);
    scene.engine.Frame(kFrame);
    // The pointer goes 60 pixels out and comes back before the release. Comparing only where the
    // press began and ended would take this for a tap, so the travel in between has to be
    // remembered.
    Input::SetMousePosition(TowerOnScreen() + glm::vec2(60, 0));
    scene.engine.Frame(kFrame);
    Input::SetMousePosition(TowerOnScreen());
    Input::ReleaseMouseButton(0);
    scene.engine.Frame(kFrame);
    EXPECT_EQ(UIMainControl::GetSelectedTower(), nullptr);

    // A drift of 3 pixels stays within what a finger may move and still tap.
    Input::BeginTouch(0, TowerOnScreen() + glm::vec2(0, 3));
    scene.engine.Frame(kFrame);
    Input::MoveTouch(0, TowerOnScreen());
    scene.engine.Frame(kFrame);
    Input::EndTouch(0);
    scene.engine.Frame(kFrame);
    EXPECT_EQ(UIMainControl::GetSelectedTower(), tower) << "a shaky finger still taps";
}

// A panel on its way out is no longer there for the pointer, though it still shows for a moment.
TEST_F(UIMainControlTest, APanelFadingOutTakesNoTapsAndGetsThemBackWhenShownAgain) {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& panel = GameObject::Create("Panel", &canvas.GetTransform());
    // The panel fills the 800 by 600 screen, so whether a tap reaches the tower depends on the
    // panel alone.
    panel.AddComponent<RectTransform>().PlaceInParent({0, 0}, {800, 600});
    panel.AddComponent<Image>();
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    UIMainControl::FadeIn(group, 0.25f);
    // Twice the fade's length, so the panel is fully shown before the fade out begins.
    RunReal(0.5f);
    UIMainControl::FadeOut(group, 0.25f);
    // One frame into the fade the panel is still mostly visible, which the assertion makes sure
    // of; otherwise the tap below would prove nothing about a fading panel.
    scene.engine.Frame(kFrame);
    ASSERT_GT(group.alpha, 0.5f);
    Click(TowerOnScreen());
    EXPECT_EQ(UIMainControl::GetSelectedTower(), tower) << "the tap went through the fading panel";
    RunReal(0.5f);
    // Cleared so that the next check sees a new selection and not the one left from the tap
    // before.
    UIMainControl::ClearSelectedTower();
    Click(TowerOnScreen());
    EXPECT_EQ(UIMainControl::GetSelectedTower(), tower) << "the faded panel takes no taps either";

    UIMainControl::ClearSelectedTower();
    // Three fades are asked for with no frame between them. If an older one kept running, it would
    // pull the alpha against the last, so a new fade has to replace the one before it on the same
    // group.
    UIMainControl::FadeIn(group, 0.25f);
    UIMainControl::FadeOut(group, 0.25f);
    UIMainControl::FadeIn(group, 0.25f);
    RunReal(0.5f);
    EXPECT_FLOAT_EQ(group.alpha, 1) << "the last fade alone runs";
    Click(TowerOnScreen());
    EXPECT_EQ(UIMainControl::GetSelectedTower(), nullptr) << "the shown panel covers the tower again";
}

TEST_F(UIMainControlTest, ATapOnTheInterfaceNeitherSelectsNorDeselects) {
    Click(TowerOnScreen());
    ASSERT_EQ(UIMainControl::GetSelectedTower(), tower);
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& panel = GameObject::Create("Panel", &canvas.GetTransform());
    panel.AddComponent<RectTransform>().PlaceInParent({0, 0}, {800, 600});
    panel.AddComponent<Image>();

    // The same spot cleared the selection in the first test; here the panel lies over it, so the
    // tap must not reach the field.
    Click(TowerOnScreen() + glm::vec2(300, 0));
    EXPECT_EQ(UIMainControl::GetSelectedTower(), tower) << "the tap on the panel kept the selection";
    // The second half checks the other direction: with nothing selected, a tap over the tower must
    // not select through the panel.
    UIMainControl::ClearSelectedTower();
    Click(TowerOnScreen());
    EXPECT_EQ(UIMainControl::GetSelectedTower(), nullptr) << "the panel covers the tower";
}

TEST_F(UIMainControlTest, DisabledInputIgnoresTaps) {
    UIMainControl::DisableInput();
    Click(TowerOnScreen());
    EXPECT_EQ(UIMainControl::GetSelectedTower(), nullptr);
    // Enabling input is enough to make the next tap count; the ignored one is not made up for
    // later.
    UIMainControl::EnableInput();
    Click(TowerOnScreen());
    EXPECT_EQ(UIMainControl::GetSelectedTower(), tower);
}

TEST_F(UIMainControlTest, FadesRunInRealTimeWhileTheBattleIsFrozen) {
    // With the scale at 0 game time stands still, so a fade that counted it would never move.
    Time::SetTimeScale(0);
    GameObject& panel = GameObject::Create("Panel");
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    // Passing the panel as the fade's third argument also lets the fade switch the object on and
    // off; it starts hidden so that this shows.
    panel.SetActive(false);

    UIMainControl::FadeIn(group, 0.5f, &panel);
    EXPECT_TRUE(panel.IsActiveSelf()) << "a fade in shows the panel at once";
    // Half of the 0.5 seconds puts the alpha near 0.5. The wide bounds leave room for the last
    // frame's overshoot.
    RunReal(0.25f);
    EXPECT_GT(group.alpha, 0.3f);
    EXPECT_LT(group.alpha, 0.7f);
    // 0.25 + 0.3 = 0.55 seconds is past the end, where the alpha must be exactly 1 and not merely
    // close.
    RunReal(0.3f);
    EXPECT_EQ(group.alpha, 1.0f);

    UIMainControl::FadeOut(group, 0.5f, &panel);
    RunReal(0.25f);
    EXPECT_TRUE(panel.IsActiveSelf()) << "a fade out hides the panel only at its end";
    EXPECT_LT(group.alpha, 0.7f);
    RunReal(0.3f);
    EXPECT_EQ(group.alpha, 0.0f);
    EXPECT_FALSE(panel.IsActiveSelf());
}

TEST_F(UIMainControlTest, ClosingThePerkMenuKeepsTheBattleFrozenForAQuarterSecond) {
    // The fixture has no GameControl, so the tests that need the game's state add one and run a
    // frame to start it.
    scene.Add<GameControl>("GameControl");
    scene.engine.Frame(kFrame);
    UIMainControl::OnPerkMenu();
    EXPECT_TRUE(GameControl::IsGamePaused());
    EXPECT_EQ(Time::TimeScale(), 0.0f);

    // The state goes back to playing at once, but the time scale follows later. 0.2 seconds is
    // still inside the quarter second, and 0.2 + 0.1 = 0.3 is past it. The wait must run in real
    // time, since game time is stopped.
    UIMainControl::ClosePerkMenu();
    EXPECT_TRUE(GameControl::IsGamePlaying());
    RunReal(0.2f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    RunReal(0.1f);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(UIMainControlTest, TheEndOfTheBattleIsRelayedAsAVictoryOrADefeat) {
    std::vector<bool> heard;
    // The handler refers to `heard`, which is declared first and so is destroyed after the
    // subscription.
    Subscription sub = UIMainControl::OnVictory.Subscribe([&](bool won) { heard.push_back(won); });
    Citadel::OnGameOver(true);
    Citadel::OnGameOver(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// One setup of the first scaler, with the factor expected on the fixture's 800-pixel-wide screen.
struct ScaleCase {
    _ScaleMode mode;
    float scaleFactor;
    float referenceWidth;
    float expected;
};

TEST_F(UIMainControlTest, ScaleFactorFollowsTheFirstScaler) {
    EXPECT_EQ(UIMainControl::GetScaleFactor(), 1.0f) << "no scaler";
    CanvasScaler& scaler = GameObject::Create("Canvas").AddComponent<CanvasScaler>();
    // The second scaler keeps its defaults through all the cases, so the results below come from
    // the first entry of the list.
    control->scalerList = {scaler, GameObject::Create("Other").AddComponent<CanvasScaler>()};
    // At a constant pixel size the factor is the inverse of the scaler's own: 1 / 2 = 0.5. When
    // scaling with the screen it is the reference width over the screen width: 1600 / 800 = 2 and
    // 400 / 800 = 0.5.
    for (const ScaleCase& c : {ScaleCase{_ScaleMode::ConstantPixelSize, 2.0f, 0, 0.5f},
                               ScaleCase{_ScaleMode::ScaleWithScreenSize, 1.0f, 1600, 2.0f},
                               ScaleCase{_ScaleMode::ScaleWithScreenSize, 1.0f, 400, 0.5f}}) {
        scaler.uiScaleMode = c.mode;
        scaler.scaleFactor = c.scaleFactor;
        scaler.referenceResolution.x = c.referenceWidth;
        EXPECT_FLOAT_EQ(UIMainControl::GetScaleFactor(), c.expected) << "reference width " << c.referenceWidth;
    }
}

// Does without the fixture, because the scalers must be in the list before the controller starts,
// and the fixture's has started by the time a test body runs.
TEST(UIMainControlStartTest, ScalersFitTheScreenOnlyWhenItIsSmallerThanTheirReference) {
    BattleTestScene scene;
    Screen::SetSize(800, 600);
    CanvasScaler& wide = GameObject::Create("Wide").AddComponent<CanvasScaler>();
    wide.referenceResolution = {1280, 720};
    CanvasScaler& narrow = GameObject::Create("Narrow").AddComponent<CanvasScaler>();
    narrow.referenceResolution = {800, 480};
    // Starts in the opposite mode, so that the check sees the controller change it. Its width of
    // 800 equals the screen's and counts as fitting, while 1280 is wider than 800 and has to be
    // scaled down.
    narrow.uiScaleMode = _ScaleMode::ScaleWithScreenSize;
    scene.Add<UIMainControl>("UIMainControl", [&](UIMainControl& c) { c.scalerList = {wide, narrow}; });
    scene.engine.Frame(kFrame);
    EXPECT_EQ(wide.uiScaleMode, _ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(narrow.uiScaleMode, _ScaleMode::ConstantPixelSize) << "a reference as wide as the screen";
}

TEST_F(UIMainControlTest, TheBackKeyAsksForAPauseOnlyDuringPlay) {
    GameControl& game = scene.Add<GameControl>("GameControl");
    scene.engine.Frame(kFrame);
    LogCapture log;
    // Both rounds press the same key; the count of one log line at the end shows that the paused
    // round added none. The release has its own frame so that the second press is a new one.
    for (_GameState state : {_GameState::Play, _GameState::Pause}) {
        game.gameState = state;
        Input::PressKey(_KeyCode::Escape);
        scene.engine.Frame(kFrame);
        Input::ReleaseKey(_KeyCode::Escape);
        scene.engine.Frame(kFrame);
    }
    EXPECT_EQ(log.Count(UIMainControl::pauseGameText), 1u);
}

TEST_F(UIMainControlTest, ATappedTowerOpensTheTowerViewWhoseBackKeyClosesItWithoutAPause) {
    scene.Add<GameControl>("GameControl");
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    const GameObject* prefab = Content::GetTemplate("UI/TowerView");
    ASSERT_NE(prefab, nullptr);
    Instantiate(*prefab, &canvas.GetTransform());
    scene.engine.Frame(kFrame);
    LogCapture log;

    Click(TowerOnScreen());
    ASSERT_TRUE(UITowerView::IsOn());
    // The open tower view takes the key for itself: it closes and drops the selection, and the
    // controller must not ask for a pause on the same press.
    Input::PressKey(_KeyCode::Escape);
    scene.engine.Frame(kFrame);
    Input::ReleaseKey(_KeyCode::Escape);
    scene.engine.Frame(kFrame);

    EXPECT_FALSE(UITowerView::IsOn());
    EXPECT_EQ(UIMainControl::GetSelectedTower(), nullptr);
    EXPECT_EQ(log.Count(UIMainControl::pauseGameText), 0u);
    // A tap on empty ground selects nothing, so the view has to stay closed.
    Click(TowerOnScreen() + glm::vec2(300, 0));
    EXPECT_FALSE(UITowerView::IsOn());
}

}  // namespace
}  // namespace citadel
