/*
 * Plays through building from the authored build bar: showing it for a build point, previewing,
 * paying, refusing, dragging and the pie layout. Start assembles resources, camera, platform,
 * build manager and controller before the bar, runs a frame, and stores the free tile near the
 * origin in `point`. A test passes that point, or an altered copy, to UIBuildButton::Show, sends
 * input through Tap, Click or ClickMap, and compares tower count, gold, messages and bar position.
 * Gold is changed through SetGold so that the bar hears of it.
 */
#include "ui/battle/UI.h"
#include "ui/battle/UIBuildButton.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "battle/core/BattleTestScene.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/BuildManager.h"
#include "battle/field/FieldViews.h"
#include "battle/field/TowerDB.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/Application.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Content.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/HorizontalLayoutGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "ui/battle/UIMainControl.h"
#include "ui/battle/UIMessage.h"

namespace citadel {
namespace {

using test::kFrame;

// Places in the build list of the shipped database: the first tower of each line, then the mine and the wall.
constexpr int kGunSlot = 1;
// The slot constants are positions in the build list, which are also button numbers, while
// kGun2Entry is an index into the database's tower list. The two are not interchangeable.
constexpr int kWallSlot = 8;
constexpr int kGun2Entry = 5;  // a database tower outside the build list
// The local position where a hidden bar is parked. A shown bar is back at zero, so BarPosition
// tells the two states apart.
const glm::vec3 kOutOfSight{0, 99999, 0};

struct BarOptions {
    bool touchMode = false;
    bool pie = false;
    _BuildMode mode = _BuildMode::PointNBuild;
};

// A battle seen from above with 1000 gold, a 3 x 2 cell platform at the origin, the build manager, the interface
// controller and the authored build bar and message panel on a 1280 x 720 canvas.
class UIBuildButtonTest : public ::testing::Test {
protected:
    // Drag state, input and time scale are static and would otherwise carry over into the next
    // test, for instance when a test stops in the middle of a drag.
    void TearDown() override {
        UnitTower::ExitDragNDrop();
        Input::Reset();
        Time::SetTimeScale(1);
    }

    void Start(BarOptions options = {}) {
        Screen::SetSize(1280, 720);
        scene.Add<GameControl>("GameControl");
        resources = &scene.Add<ResourceManager>("Resources");
        ResourceManager::instance.Set(*resources);
        // There is a single resource, and index 0 is the one that Gold and SetGold use.
        resources->rscList.resize(1);
        resources->rscList[0].value = 1000;
        camera = &test::AddTopDownCamera();
        test::AddBuildPlatform();
        manager = &scene.Add<BuildManager>("BuildManager", [&](BuildManager& m) {
            m.gridSize = 2;
            m.buildMode = options.mode;
        });
        // The bar makes its buttons from the manager's build list, so the manager is initialised
        // before the bar is created.
        manager->Init();
        scene.Add<UIMainControl>("UIMainControl", [&](UIMainControl& c) {
            c.touchMode = options.touchMode;
            c.usePieBuildMenu = options.pie;
        });
        scene.Add<EventSystem>("EventSystem");
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        messages = Instantiate(*Content::GetTemplate("UI/Messages"), &canvas.GetTransform()).GetComponent<UIMessage>();
        bar = Instantiate(*Content::GetTemplate("UI/BuildBar"), &canvas.GetTransform()).GetComponent<UIBuildButton>();
        ASSERT_NE(bar, nullptr);
        scene.engine.Frame(kFrame);
        // Asks about the tile under the projected origin and keeps the answer for the tests. If
        // that tile were not free, the build tests would be refused for the wrong reason, hence
        // the check that follows.
        manager->CheckBuildPoint(camera->WorldToScreenPoint({0, 0, 0}), point, -1);
        ASSERT_EQ(point.status, _TileStatus::Available);
    }

    void Frames(float seconds) {
        // Runs whole frames until their sum reaches `seconds`, so it may overshoot by part of a
        // frame, and a positive time runs at least one.
        for (float t = 0; t < seconds; t += kFrame) scene.engine.Frame(kFrame);
    }
    // Reads the rectangle as it stands now. Show brings the bar back from its parked position, so
    // tests run a frame after Show before they aim at a button.
    glm::vec2 CentreOf(int buttonID) const { return bar->buttonList.at(buttonID).rectT->GetWorldRect().Center(); }
    void Tap(int buttonID) {
        Input::BeginTouch(0, CentreOf(buttonID));
        scene.engine.Frame(kFrame);
        Input::EndTouch(0);
        scene.engine.Frame(kFrame);
    }
    // The pointer stays over the button after the release, so the button is still hovered when the
    // click is over.
    void Click(int buttonID) {
        Input::SetMousePosition(CentreOf(buttonID));
        Input::PressMouseButton(0);
        scene.engine.Frame(kFrame);
        Input::ReleaseMouseButton(0);
        scene.engine.Frame(kFrame);
    }
    // Projects a world point to the screen and drops the depth, which the mouse position has no
    // use for.
    void ClickMap(glm::vec3 world) {
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        Input::SetMousePosition({screen.x, screen.y});
        Input::PressMouseButton(0);
        scene.engine.Frame(kFrame);
        Input::ReleaseMouseButton(0);
        scene.engine.Frame(kFrame);
    }
    bool HighlightOn(int buttonID) const {
        return bar->buttonList.at(buttonID).imgHighlight->GetGameObject().IsActive();
    }
    bool MarkerOn(int buttonID) const {
        return bar->buttonList.at(buttonID).imgHoverHighlight->GetGameObject().IsActiveSelf();
    }
    glm::vec3 BarPosition() const { return bar->GetTransform().GetLocalPosition(); }
    // Reads the first child of the panel, where the tests find the latest message. The text can be
    // left from an earlier message, so a test that expects no new one compares it with the text
    // from before.
    std::string LastMessage() const {
        const Transform& panel = messages->GetTransform();
        return panel.GetChild(0).GetGameObject().GetComponent<Text>()->text;
    }
    int Gold() const { return resources->rscList[0].value; }
    // Writing the value alone tells nobody. Raising OnResource makes the bar refresh its markers
    // and price colours at once, which is why tests can check them without running a frame.
    void SetGold(int gold) {
        resources->rscList[0].value = gold;
        Citadel::OnResource({});
    }

    test::BattleTestScene scene;
    ResourceManager* resources = nullptr;
    Camera* camera = nullptr;
    BuildManager* manager = nullptr;
    UIMessage* messages = nullptr;
    UIBuildButton* bar = nullptr;
    BuildInfo point;
};

TEST_F(UIBuildButtonTest, StartMakesOneButtonPerBuildableTowerAndWaitsOutOfSight) {
    // Both settings start at values other than the expected 60 and 0, so the checks show that
    // starting the bar sets them.
    Application::targetFrameRate = 30;
    Application::vSyncCount = 1;
    Start();
    EXPECT_EQ(Application::targetFrameRate, 60);
    EXPECT_EQ(Application::vSyncCount, 0);
    ASSERT_EQ(bar->buttonList.size(), static_cast<size_t>(manager->GetTowerListCount()));
    const char* prices[] = {"30", "8", "12", "22", "40", "50", "65", "5", "2"};
    for (size_t i = 0; i < bar->buttonList.size(); ++i) {
        const UIButton& button = bar->buttonList[i];
        // The first button has no number and the others count from 2, so index 1 is
        // "BuildButton2".
        EXPECT_EQ(button.rootObj->name, i == 0 ? "BuildButton" : "BuildButton" + std::to_string(i + 1));
        EXPECT_EQ(button.label->text, prices[i]) << "the build price shows on button " << i;
        EXPECT_FALSE(HighlightOn(static_cast<int>(i)));
    }
    EXPECT_EQ(bar->canvasGroup->alpha, 0);
    EXPECT_EQ(BarPosition(), kOutOfSight);
    EXPECT_FALSE(bar->butCancelObj->IsActiveSelf()) << "no cancel button when building point by point";
    EXPECT_FALSE(bar->tooltipObj->IsActiveSelf());
    EXPECT_EQ(bar->tooltipRscItemList.size(), 1u);
    EXPECT_TRUE(bar->layoutGroup->IsEnabled());
}

TEST_F(UIBuildButtonTest, MarkersShowWhileTheGoldIsBelowTheFirstTowersPrices) {
    Start();
    // Turned on by hand as a probe: if the refresh also handled this slot, 65 gold would pay the
    // wall's price of 2 and switch the marker off.
    bar->buttonList[kWallSlot].imgHoverHighlight->GetGameObject().SetActive(true);
    struct Case {
        int gold;
        std::array<bool, 7> marked;
    };
    // The first seven prices are 30, 8, 12, 22, 40, 50 and 65. With 29 gold the first and the last
    // three are out of reach; with 30 the first marker goes off, since gold equal to the price is
    // enough. 7 gold is below each of the seven.
    const Case cases[] = {
        {29, {true, false, false, false, true, true, true}},
        {30, {false, false, false, false, true, true, true}},
        {65, {false, false, false, false, false, false, false}},
        {7, {true, true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SetGold(c.gold);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(MarkerOn(i), c.marked[i]) << c.gold << " gold, button " << i;
    }
    EXPECT_TRUE(MarkerOn(kWallSlot)) << "buttons from 7 on are left alone";
    SetGold(29);
    UIBuildButton::Show(&point);
    EXPECT_TRUE(MarkerOn(0)) << "showing the bar keeps the markers";
}

// Every button, whatever its place in the list, shows its price in red and its icon dimmed while the gold falls
// short of its own price.
TEST_F(UIBuildButtonTest, APriceTheGoldCannotPayShowsRedOnItsButton) {
    Start();
    for (size_t i = 0; i < bar->buttonList.size(); ++i) {
        const UIButton& button = bar->buttonList[i];
        SCOPED_TRACE(button.label->text);
        // The price comes from the button's own label, so the test follows the list without a
        // second price table. It then checks both sides of the limit: the exact price counts as
        // payable, one less does not.
        const int price = std::stoi(button.label->text);
        SetGold(price);
        EXPECT_EQ(button.label->color, UI::kPriceColor);
        EXPECT_EQ(button.imgIcon->color.a, 1.0f);
        SetGold(price - 1);
        EXPECT_EQ(button.label->color, UI::kUnpaidPriceColor);
        EXPECT_LT(button.imgIcon->color.a, 1.0f);
    }
}

TEST_F(UIBuildButtonTest, ShowOffersTheTowersOfThePointAndAnEmptyPointHidesTheBar) {
    Start();
    BuildInfo somePoint = point;
    // Works on a copy, so the fixture's point keeps its full tower list for the later Show calls
    // in this test.
    somePoint.availableTowerIDList = {kGunSlot, 7};
    UIBuildButton::Show(&somePoint);
    Frames(0.3f);
    EXPECT_EQ(BarPosition(), glm::vec3(0));
    EXPECT_EQ(bar->canvasGroup->alpha, 1);
    ASSERT_EQ(bar->activeButtonList.size(), 2u);
    for (size_t i = 0; i < bar->buttonList.size(); ++i)
        EXPECT_EQ(bar->buttonList[i].rootObj->IsActiveSelf(), i == kGunSlot || i == 7) << "button " << i;

    UIBuildButton::Show(nullptr);
    EXPECT_TRUE(bar->buildInfo.has_value()) << "no build information changes nothing";

    // No frame runs between the two calls, so the hide is still under way when the show arrives.
    // The 0.5 s wait is longer than the 0.3 s in which a hide finishes below, so a leftover hide
    // would have moved the bar by then.
    UIBuildButton::Hide();
    UIBuildButton::Show(&point);
    Frames(0.5f);
    EXPECT_EQ(BarPosition(), glm::vec3(0)) << "a hide just before a show does not take the bar away";

    // With no platform and no towers there is nothing to offer, so this Show has to end like a
    // Hide: alpha 0 and the bar parked.
    BuildInfo emptyPoint;
    emptyPoint.status = _TileStatus::NoPlatform;
    UIBuildButton::Show(&emptyPoint);
    Frames(0.3f);
    EXPECT_EQ(bar->canvasGroup->alpha, 0);
    EXPECT_EQ(BarPosition(), kOutOfSight);
}

TEST_F(UIBuildButtonTest, InTouchModeTheFirstTapPreviewsAndTheSecondTapBuilds) {
    Start({.touchMode = true});
    UIBuildButton::Show(&point);
    scene.engine.Frame(kFrame);

    Tap(kGunSlot);
    EXPECT_EQ(manager->GetTowerCount(), 0);
    EXPECT_EQ(Gold(), 1000);
    EXPECT_EQ(bar->currentButtonID, kGunSlot);
    EXPECT_TRUE(HighlightOn(kGunSlot));
    // The pointer is kept across the next tap, so the same preview object can be checked again
    // once the choice has moved on.
    const UnitTower* preview = manager->GetSampleTower(kGunSlot);
    EXPECT_TRUE(preview->GetGameObject().IsActive());
    EXPECT_EQ(preview->GetPosition(), point.position);

    // A tap on another button moves the choice instead of building, so it counts as a first tap
    // for the wall.
    Tap(kWallSlot);
    EXPECT_EQ(manager->GetTowerCount(), 0);
    EXPECT_EQ(bar->currentButtonID, kWallSlot);
    EXPECT_FALSE(HighlightOn(kGunSlot));
    EXPECT_TRUE(HighlightOn(kWallSlot));
    EXPECT_FALSE(preview->GetGameObject().IsActive()) << "the choice moved to the wall";
    EXPECT_EQ(manager->currentSampleID, kWallSlot);

    // The second tap on the same button builds, pays the wall's price of 2, and clears the choice,
    // the highlight and the stored build point.
    Tap(kWallSlot);
    EXPECT_EQ(manager->GetTowerCount(), 1);
    EXPECT_EQ(Gold(), 1000 - 2);
    EXPECT_EQ(bar->currentButtonID, -1);
    EXPECT_FALSE(HighlightOn(kWallSlot));
    EXPECT_FALSE(bar->buildInfo.has_value());
    Frames(0.3f);
    EXPECT_EQ(BarPosition(), kOutOfSight);
}

TEST_F(UIBuildButtonTest, ARefusedBuildKeepsTheBarWithItsPointAndShowsTheReason) {
    Start();
    // Called directly because the bar is still parked out of sight and has no build point, a state
    // in which no click could land on its buttons.
    bar->OnTowerButton(bar->buttonList[kGunSlot].rootObj.Get(), -1);
    EXPECT_EQ(LastMessage(), "Select a Build Point First");

    UIBuildButton::Show(&point);
    SetGold(0);
    scene.engine.Frame(kFrame);
    Click(kGunSlot);
    EXPECT_EQ(LastMessage(), "Insufficient Resource");
    // Waits longer than a hide takes, so a bar that had begun to close after the refusal would
    // show up as moved or faded.
    Frames(0.5f);
    EXPECT_EQ(manager->GetTowerCount(), 0);
    ASSERT_TRUE(bar->buildInfo.has_value());
    EXPECT_EQ(bar->buildInfo->position, point.position);
    EXPECT_EQ(BarPosition(), glm::vec3(0));
    EXPECT_EQ(bar->canvasGroup->alpha, 1);
}

// The bar keeps its build point after a refusal; the next press asks about the tile as it is by then.
TEST_F(UIBuildButtonTest, AfterARefusalANewPressChecksTheTileAgain) {
    Start();
    UIBuildButton::Show(&point);
    SetGold(0);
    scene.engine.Frame(kFrame);
    Click(kGunSlot);
    ASSERT_EQ(LastMessage(), "Insufficient Resource");
    // The blocker appears after `point` was checked, so the bar's stored status still says
    // Available. Only a fresh check of the tile can find it.
    GameObject& blocker = GameObject::Create("Blocker");
    blocker.layer = Citadel::GetLayerTower();
    blocker.GetTransform().SetPosition(point.position);
    blocker.AddComponent<SphereCollider>().radius = 0.4f;
    // With enough gold again, money is no longer a reason to refuse, so the next message must come
    // from the tile. The gold staying at 1000 shows that the refused build cost nothing.
    SetGold(1000);
    Click(kGunSlot);
    EXPECT_EQ(LastMessage(), "That tile is taken");
    EXPECT_EQ(manager->GetTowerCount(), 0);
    EXPECT_EQ(Gold(), 1000);
}

// A tap on a tile that takes no tower says why; a tap on the ground beside the platforms is no build request.
TEST_F(UIBuildButtonTest, ATapOnARefusedTileSaysWhy) {
    Start();
    GameObject& blocker = GameObject::Create("Blocker");
    blocker.layer = Citadel::GetLayerTower();
    blocker.GetTransform().SetPosition(point.position);
    blocker.AddComponent<SphereCollider>().radius = 0.4f;
    const std::string before = LastMessage();
    // Three by two cells of size 2 reach at most 3 units from the origin along one axis and 2
    // along the other, so (9, 9) is clearly beside the platform.
    ClickMap({9, 0, 9});
    EXPECT_EQ(LastMessage(), before);
    ClickMap(point.position);
    EXPECT_EQ(LastMessage(), "That tile is taken");
    EXPECT_FALSE(manager->indicatorBuildTile->IsActive());
    // Accepts either outcome of the refused tap, no stored point or a stored one that is not
    // available; what is ruled out is a point the bar would build on.
    EXPECT_FALSE(bar->buildInfo.has_value() && bar->buildInfo->status == _TileStatus::Available);
    // This is another cell than the blocked one, so the marker appearing shows that the earlier
    // refusal did not stop later taps from selecting a tile.
    ClickMap({2, 0, 1});
    EXPECT_TRUE(manager->indicatorBuildTile->IsActive()) << "a free tile is marked where the tower would go";
}

TEST_F(UIBuildButtonTest, HoveringPreviewsTheTowerAndAClickBuildsIt) {
    Start();
    UIBuildButton::Show(&point);
    scene.engine.Frame(kFrame);
    const UnitTower* preview = manager->GetSampleTower(kGunSlot);

    // Moves the pointer without pressing, so the preview and the tooltip text come from hovering
    // alone.
    Input::SetMousePosition(CentreOf(kGunSlot));
    scene.engine.Frame(kFrame);
    EXPECT_TRUE(preview->GetGameObject().IsActive());
    EXPECT_EQ(preview->GetPosition(), point.position);
    EXPECT_EQ(bar->lbTooltipName->text, preview->unitName);
    EXPECT_EQ(bar->tooltipRscItemList[0].label->text, "8");
    EXPECT_FALSE(bar->tooltipObj->IsActiveSelf()) << "filled, the tooltip stays hidden";

    // Moves the pointer off the buttons; the preview has to vanish without anything having been
    // built.
    Input::SetMousePosition({640, 700});
    scene.engine.Frame(kFrame);
    EXPECT_FALSE(preview->GetGameObject().IsActive());

    // Outside touch mode a single click is enough to build, unlike the two taps needed there.
    Click(kGunSlot);
    EXPECT_EQ(manager->GetTowerCount(), 1);
    EXPECT_EQ(Gold(), 1000 - 8);
    Frames(0.3f);
    EXPECT_EQ(BarPosition(), kOutOfSight);
}

TEST_F(UIBuildButtonTest, ANewBuildableTowerGetsAButtonThatBuildsOnce) {
    Start();
    // The list held nine towers, so the new one becomes slot 9 and its button is named
    // BuildButton10. The bar has to add it while running, since its starting buttons already
    // exist.
    manager->AddNewTower(*UnitTower::Of(TowerDB::Get().towerList.at(kGun2Entry)));
    ASSERT_EQ(bar->buttonList.size(), 10u);
    const UIButton& added = bar->buttonList.back();
    EXPECT_EQ(added.rootObj->name, "BuildButton10");
    const Transform& row = added.rootT().GetParent()->GetGameObject().GetTransform();
    EXPECT_EQ(&row.GetChild(row.ChildCount() - 1).GetGameObject(), bar->butCancelObj.Get())
        << "the cancel button stays at the end of the row";

    BuildInfo gunPoint = point;
    // Offers only the new slot, so the click can't build one of the original nine towers.
    gunPoint.availableTowerIDList = {9};
    UIBuildButton::Show(&gunPoint);
    scene.engine.Frame(kFrame);
    Click(9);
    EXPECT_EQ(manager->GetTowerCount(), 1);
    EXPECT_EQ(Gold(), 1000 - 16);
    // One click must reach the build once. A repeated call would find the tile occupied and bring
    // up a message, so an inactive first item means that there was no second attempt.
    EXPECT_FALSE(messages->msgList[0].rootObj->IsActiveSelf()) << "a second call would have been refused";
}

TEST_F(UIBuildButtonTest, WhenDraggingTheCancelButtonShowsDuringADragAndEndsIt) {
    Start({.mode = _BuildMode::DragNDrop});
    EXPECT_EQ(bar->canvasGroup->alpha, 1) << "the bar stays on screen for dragging";
    EXPECT_EQ(BarPosition(), glm::vec3(0));
    ASSERT_TRUE(bar->butCancelObj->IsActiveSelf());
    // In drag mode the cancel button's object stays active and is hidden by alpha 0. It is also
    // not interactable, so while unseen it can't take a click.
    EXPECT_EQ(bar->butCancelCanvasG->alpha, 0);
    EXPECT_FALSE(bar->butCancelCanvasG->interactable);

    // No build point is set. In this mode pressing a tower button starts a drag, where the point
    // mode would ask for a point first.
    bar->OnTowerButton(bar->buttonList[kGunSlot].rootObj.Get(), -1);
    Frames(0.1f);
    ASSERT_TRUE(UnitTower::InDragNDrop());
    EXPECT_EQ(bar->butCancelCanvasG->alpha, 1);
    EXPECT_TRUE(bar->butCancelCanvasG->interactable);

    // Raises the button's own event, which tests the connected handler without depending on where
    // the button lies on screen.
    bar->butCancelObj->GetComponent<Button>()->onClick.Raise();
    Frames(0.1f);
    EXPECT_FALSE(UnitTower::InDragNDrop());
    EXPECT_EQ(bar->butCancelCanvasG->alpha, 0);
    EXPECT_EQ(manager->GetTowerCount(), 0);
}

// The ring positions come from float sines and cosines, so each component gets a small tolerance
// instead of exact equality.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(UIBuildButtonTest, PiePositionsRingTheBuildPointLeavingTheBottomFree) {
    Start({.pie = true});
    const glm::vec3 p{400, 300, 0};
    // Five buttons: radius 5 x 0.35 x 50, from 60 degrees past straight down in steps of 60.
    const float r = 87.5f;
    // 0.8660254 is the sine of 60 degrees and 0.5 its cosine, giving s of about 75.78 and c of
    // 43.75. The first button, 60 degrees past straight down, is therefore at (s, -c).
    const float s = r * 0.8660254f;
    const float c = r * 0.5f;
    struct Case {
        int num;
        std::vector<glm::vec3> expected;
    };
    // One and two buttons have offsets of their own and are not on the ring: 50 up, or 50 to
    // either side and 10 up. Five buttons stand at 60, 120, 180, 240 and 300 degrees from straight
    // down, which leaves 0 empty.
    const Case cases[] = {
        {1, {p + glm::vec3(0, 50, 0)}},
        {2, {p + glm::vec3(50, 10, 0), p + glm::vec3(-50, 10, 0)}},
        {5,
         {p + glm::vec3(s, -c, 0), p + glm::vec3(s, c, 0), p + glm::vec3(0, r, 0), p + glm::vec3(-s, c, 0),
          p + glm::vec3(-s, -c, 0)}},
    };
    for (const Case& pie : cases) {
        const std::vector<glm::vec3> positions = bar->GetPieMenuPos(pie.num, p, 120, 50);
        ASSERT_EQ(positions.size(), pie.expected.size()) << pie.num << " buttons";
        for (size_t i = 0; i < positions.size(); ++i) ExpectNear(positions[i], pie.expected[i]);
    }

    // The layout group has to be off here, because it would arrange the buttons in a row and undo
    // their pie positions.
    EXPECT_FALSE(bar->layoutGroup->IsEnabled());
    EXPECT_EQ(bar->tooltipObj->GetTransform().GetLocalPosition().y, -60);
    BuildInfo twoTowers = point;
    twoTowers.availableTowerIDList = {0, kGunSlot};
    UIBuildButton::Show(&twoTowers);
    scene.engine.Frame(kFrame);
    const glm::vec3 onScreen = camera->WorldToScreenPoint(point.position);
    // Subtracting onScreen.z cancels the depth of the projected point, so the expected z is 0 like
    // that of the button centre. The first offered tower takes the right-hand place and the second
    // the left.
    ExpectNear(glm::vec3(CentreOf(0), 0), onScreen + glm::vec3(50, 10, -onScreen.z));
    ExpectNear(glm::vec3(CentreOf(kGunSlot), 0), onScreen + glm::vec3(-50, 10, -onScreen.z));
}

}  // namespace
}  // namespace citadel
