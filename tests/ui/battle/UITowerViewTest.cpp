/*
 * Drives the tower panel through UITowerView's static Show and Hide, its button handlers and
 * simulated mouse and keys, then checks the texts, alphas, positions and active flags that result.
 * MakeTower supplies towers whose stats a test fills in through a callback before the tower wakes.
 * Show writes its labels at once, so text checks follow it directly, while fades, layout and input
 * need engine frames first. The fixture's view stays null when the prefab does not load, so each
 * test asserts on it before using it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "battle/core/BattleTestScene.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/FieldViews.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/CanvasScaler.h"
#include "platform/engine/Content.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Slider.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "ui/battle/UIButton.h"
#include "ui/battle/UIMainControl.h"
#include "ui/battle/UIMessage.h"
#include "ui/battle/UITowerView.h"

namespace citadel {
namespace {

using test::BattleTestScene;
using test::kFrame;

// A battle on a 1280 x 720 screen with a camera looking at the origin, two resources (gold 1000 and gems), the
// interface controller and the authored tower view under a canvas of the battle's reference size.
class UITowerViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1280, 720);
        camera = &test::AddCameraLookingAtOrigin();
        scene.Add<GameControl>("GameControl");
        resources = &scene.Add<ResourceManager>("Resources");
        ResourceManager::instance.Set(*resources);
        // Index 0 is the gold that MakeTower and MakeTemplate price in; their costs put 0 at index
        // 1.
        resources->rscList.resize(2);
        resources->rscList[0].icon = "Gold";
        resources->rscList[0].value = 1000;
        resources->rscList[1].icon = "Gem";
        resources->rscList[1].value = 3;
        control = &scene.Add<UIMainControl>("UIMainControl");
        scene.Add<EventSystem>("EventSystem");
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        CanvasScaler& scaler = canvas.AddComponent<CanvasScaler>();
        // Screen and reference size are both 1280 x 720, so the canvas scale is 1 and canvas units
        // equal screen pixels.
        scaler.uiScaleMode = _ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1280, 720};
        const GameObject* prefab = Content::GetTemplate("UI/TowerView");
        // Leaves view null rather than dereferencing a missing prefab; the ASSERT_NE at the head
        // of each test then reports it.
        if (prefab == nullptr) return;
        view = Instantiate(*prefab, &canvas.GetTransform()).GetComponent<UITowerView>();
        scene.engine.Frame(kFrame);
    }
    // Input and Screen hold static state that outlives the fixture, so a mouse position or screen
    // size set here would otherwise carry over into the next test.
    void TearDown() override {
        Input::Reset();
        Screen::Reset();
    }

    // A block tower with one level per cost, placed and initialised, so that its value is its first price.
    UnitTower& MakeTower(const std::vector<int>& levelCosts, const std::function<void(UnitTower&)>& author = {},
                         glm::vec3 at = glm::vec3(0.0f)) {
        GameObject& object = GameObject::Create("Tower");
        object.GetTransform().SetPosition(at);
        object.layer = Citadel::GetLayerTower();
        object.AddComponent<SphereCollider>().radius = 1.0f;
        // Kept inactive while the stats and the author's changes go in, so that the tower wakes at
        // SetActive(true) with its data complete.
        object.SetActive(false);
        UnitTower& tower = object.AddComponent<UnitTower>();
        tower.type = _TowerType::Block;
        // Gives stats[i] the price of level i + 1. With {100, 60} the tower is built for 100 and
        // its next level costs 60; the sale price is half of what was paid, 50 at first and 80
        // once upgraded.
        for (int cost : levelCosts) tower.stats.emplace_back().cost = {cost, 0};
        // Runs after the stats exist and the type is set, so a callback may index t.stats and
        // replace the Block type.
        if (author) author(tower);
        object.SetActive(true);
        tower.InitTower(1);
        return tower;
    }
    // A template (it never wakes) of a block tower costing `cost`.
    GameObject& MakeTemplate(const std::string& name, int cost) {
        // The library holder owns the template, so the returned reference stays good for the whole
        // test.
        GameObject& prefab = library->GetTransform().AdoptChild(std::make_unique<GameObject>(name));
        UnitTower& tower = prefab.AddComponent<UnitTower>();
        tower.type = _TowerType::Block;
        tower.stats.emplace_back().cost = {cost, 0};
        return prefab;
    }

    // Real frames of `seconds` in all.
    void RunReal(float seconds) {
        // Runs whole frames until their sum reaches `seconds`, so the time spent can overshoot by
        // less than one frame.
        for (float t = 0; t < seconds; t += kFrame) scene.engine.Frame(kFrame);
    }
    // The key is held for one frame, in which updates see it go down, and released for another, so
    // that a later press counts as a new one.
    void PressKey(_KeyCode key) {
        Input::PressKey(key);
        scene.engine.Frame(kFrame);
        Input::ReleaseKey(key);
        scene.engine.Frame(kFrame);
    }
    // Uses the centre of the element's rect as the mouse position, so the panel must already be
    // open and in sight. Press and release each get a frame of their own.
    void Click(const GameObject& element) {
        Input::SetMousePosition(element.GetComponent<RectTransform>()->GetWorldRect().Center());
        Input::PressMouseButton(0);
        scene.engine.Frame(kFrame);
        Input::ReleaseMouseButton(0);
        scene.engine.Frame(kFrame);
    }
    std::string Label(const Ref<Text>& text) const { return text->text; }
    // Offset from the anchor, not a screen position: it is 0 on whichever side the panel sits.
    float PanelX() const { return view->towerPanelRectT->GetTransform().GetLocalPosition().x; }
    // 0 while the panel is in sight and kOutOfSightY once it has left.
    float ViewY() const { return view->GetTransform().GetLocalPosition().y; }

    // Declared first and so destroyed last: the library's templates go before the scene does. The
    // raw pointers below own nothing.
    BattleTestScene scene;
    Camera* camera = nullptr;
    ResourceManager* resources = nullptr;
    UIMainControl* control = nullptr;
    UITowerView* view = nullptr;
    std::unique_ptr<GameObject> library = GameObject::MakeHolder("Templates", nullptr);
};

TEST_F(UITowerViewTest, TheAuthoredPanelStartsClosedWithOneCostItemPerResource) {
    ASSERT_NE(view, nullptr) << "the prefab loads and carries the panel";
    EXPECT_EQ(UITowerView::GetInstance(), view);
    EXPECT_FALSE(UITowerView::IsOn());
    EXPECT_EQ(view->canvasGroup->alpha, 0.0f);
    EXPECT_EQ(ViewY(), UITowerView::kOutOfSightY);
    EXPECT_EQ(view->towerPanelPosX, 0.0f) << "the panel is anchored to the screen's side instead";
    EXPECT_FALSE(view->rscPanelObj->IsActiveSelf());
    ASSERT_EQ(view->rscItemList.size(), 2u);
    // Item names count from 1 while the list counts from 0, so index 1 is Rsc2, the gem with its
    // amount of 3.
    EXPECT_EQ(view->rscItemList[1].rootObj->name, "Rsc2");
    EXPECT_EQ(view->rscItemList[1].imgIcon->sprite, "Gem");
    EXPECT_EQ(view->rscItemList[1].label->text, "3");
    EXPECT_EQ(view->rscItemList[0].imgIcon->sprite, "Gold");
    EXPECT_EQ(view->rscItemList[0].label->text, "1000");
}

TEST_F(UITowerViewTest, ShowFadesInAndHideFadesOutThenLeavesInGameTime) {
    ASSERT_NE(view, nullptr);
    UnitTower& tower = MakeTower({100}, [](UnitTower& t) {
        t.unitName = "Wall";
        t.desp = "Stops creeps";
    });
    UITowerView::Show(tower);
    EXPECT_TRUE(UITowerView::IsOn());
    EXPECT_EQ(ViewY(), 0.0f);
    EXPECT_EQ(Label(view->lbTowerName), "Wall");
    EXPECT_EQ(Label(view->lbTowerLevel), "lvl1");
    EXPECT_EQ(Label(view->lbTowerDesp2), "Stops creeps");
    // Half of the 100 paid for the only level.
    EXPECT_EQ(Label(view->SaleText), "50");
    RunReal(0.3f);
    EXPECT_EQ(view->canvasGroup->alpha, 1.0f);

    UITowerView::Hide();
    // The open flag drops at once, while the panel itself stays in place for the fade. The checks
    // at 0.2 s and 0.3 s bracket the moment it moves out of sight.
    EXPECT_FALSE(UITowerView::IsOn());
    RunReal(0.2f);
    EXPECT_EQ(ViewY(), 0.0f) << "still in place while it fades";
    RunReal(0.1f);
    EXPECT_EQ(view->canvasGroup->alpha, 0.0f);
    EXPECT_EQ(ViewY(), UITowerView::kOutOfSightY);
}

TEST_F(UITowerViewTest, ReopeningRightAfterACloseStaysInSight) {
    ASSERT_NE(view, nullptr);
    UnitTower& tower = MakeTower({100});
    UITowerView::Show(tower);
    RunReal(0.3f);
    UITowerView::Hide();
    // Reopens before the earlier close has moved the panel away. The 0.5 s run below goes past
    // that moment, so a move left pending by Hide would show up in ViewY.
    RunReal(0.1f);
    UITowerView::Show(tower);
    RunReal(0.5f);
    EXPECT_EQ(ViewY(), 0.0f);
    EXPECT_EQ(view->canvasGroup->alpha, 1.0f);
}

TEST_F(UITowerViewTest, ShowingAnotherTowerWhileOpenOnlyRefreshes) {
    ASSERT_NE(view, nullptr);
    UITowerView::Show(MakeTower({10}, [](UnitTower& t) { t.unitName = "First"; }));
    RunReal(0.3f);
    UITowerView::Show(MakeTower({10}, [](UnitTower& t) { t.unitName = "Second"; }));
    // Just one frame passes, so a fade started over from 0 would be caught below full alpha.
    scene.engine.Frame(kFrame);
    EXPECT_EQ(Label(view->lbTowerName), "Second");
    EXPECT_EQ(view->canvasGroup->alpha, 1.0f) << "no second fade in";
}

TEST_F(UITowerViewTest, ClosingAnInactivePanelDoesNothing) {
    ASSERT_NE(view, nullptr);
    UnitTower& tower = MakeTower({10});
    UITowerView::Show(tower);
    view->GetGameObject().SetActive(false);
    UITowerView::Hide();
    // The tower still being held is the evidence that Hide left the inactive panel's state alone.
    EXPECT_EQ(view->currentTower.Get(), &tower);
}

// Anchored to the right side of the screen and mirrored onto the left, it keeps to the side on every width.
TEST_F(UITowerViewTest, ThePanelSitsOnTheSideAwayFromTheTower) {
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(camera->WorldToScreenPoint({0, 0, 0}).x, 640.0f) << "the origin is the screen's middle";
    // Zero projects exactly onto the middle, x 640, and puts the panel on the right. The second 3
    // checks that the panel returns to the left after it has been on the right.
    const struct {
        float worldX;
        bool onLeft;
    } cases[] = {{3, true}, {0, false}, {-3, false}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.worldX);
        UITowerView::Show(MakeTower({10}, {}, {c.worldX, 0, 0}));
        scene.engine.Frame(kFrame);
        scene.engine.Frame(kFrame);
        // The screen halves meet at 640, and the panel may keep a margin of less than 40 pixels at
        // its edge: min.x below 40 on the left, max.x above 1280 - 40 = 1240 on the right.
        const RectTransform::Rect panel = view->towerPanelRectT->GetWorldRect();
        if (c.onLeft) {
            EXPECT_LT(panel.max.x, 640.0f);
            EXPECT_LT(panel.min.x, 40.0f) << "at the left side";
        } else {
            EXPECT_GT(panel.min.x, 640.0f);
            EXPECT_GT(panel.max.x, 1240.0f) << "at the right side";
        }
        EXPECT_EQ(PanelX(), 0.0f) << "the authored offset is mirrored, not moved";
    }
}

// `expected` is the whole stat text, except for names starting with Raviro, where it is the tail
// that the test appends to raviroHead.
struct NamedCase {
    const char* name;
    _TowerType type;
    std::function<void(UnitStat&)> author;
    const char* expected;
};

TEST_F(UITowerViewTest, GoldMinesSlowPlantsAndRavirosGetTheirOwnStatText) {
    ASSERT_NE(view, nullptr);
    // Builds the stats the Raviro cases share, leaving the stun and crit chances open, since a
    // chance of 0 must leave out its line.
    const auto raviro = [](float stun, float crit) {
        return [stun, crit](UnitStat& s) {
            s.damageMin = 16.5f;
            s.damageMax = 19.8f;
            s.cooldown = 1.5f;
            s.slow = Slow(0.7f, 2);
            s.stun = Stun(stun, 1);
            s.crit.chance = crit;
        };
    };
    // Worked from the stats above: 16.5 and 19.8 print as 16 and 20, with the half going to the
    // even number, and a slow multiplier of 0.7 prints as 1 - 0.7 = 30%. It stops before the unit
    // of the duration, so each tail begins with "s".
    const char* raviroHead = "Damage: 16-20 (Small aoe)\nSlow:    30%\nCooldown:   1.5s\nSlows target for 2";
    const NamedCase cases[] = {
        {"Gold Mine", _TowerType::Resource,
         [](UnitStat& s) {
             s.rscGain = {7};
             s.cooldown = 17.5f;
         },
         "Generate 7 Gold each 17.5 Seconds"},
        {"Slow Plant Lv3", _TowerType::Turret,
         [](UnitStat& s) {
             // Unlike the Raviro text, this one keeps the decimal of 2.5. The multiplier 0.45
             // gives 55%, and the cooldown, not set here, is expected as 1s.
             s.damageMin = 2.5f;
             s.damageMax = 4;
             s.slow = Slow(0.45f, 1.75f);
         },
         "Damage: 2.5-4\nSlow:    55%\nCooldown:   1s\n\nSlows target for 1.75s"},
        {"Raviro Lv2", _TowerType::Turret, raviro(0, 0), "s"},
        {"Raviro Lv1", _TowerType::Turret, raviro(0.15f, 0.05f), "s\n\nStun Chance: 15%\nCrit Chance: 5%"},
        {"Raviro Lv3", _TowerType::Turret, raviro(0, 0.1f), "s\n\nCrit Chance: 10%"},
        {"Raviro Lv4", _TowerType::Turret, raviro(0.25f, 0), "s\n\nStun Chance: 25%"},
        {"Cannon", _TowerType::Turret,
         [](UnitStat& s) {
             // Equal minimum and maximum print as a single number. The name has no text of its
             // own, so the general layout with tabs and a 1.0s cooldown applies.
             s.damageMin = 8;
             s.damageMax = 8;
         },
         "Damage:\t\t 8\nCooldown:\t 1.0s\n"},
    };
    for (const NamedCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitTower& tower = MakeTower({10}, [&](UnitTower& t) {
            t.unitName = c.name;
            t.type = c.type;
            c.author(t.stats[0]);
        });
        UITowerView::Show(tower);
        const std::string expected =
            std::string(c.name).starts_with("Raviro") ? std::string(raviroHead) + c.expected : c.expected;
        EXPECT_EQ(Label(view->lbTowerDesp1), expected);
    }
}

// An upgrade shows its tower afresh on the open panel, and a battle upgrades again and again, first in the middle
// of a wave: the open panel writes the texts of every kind of tower, even one it has never shown, without touching
// the heap.
TEST_F(UITowerViewTest, TheOpenPanelShowsEveryKindOfTowerWithoutAllocating) {
    ASSERT_NE(view, nullptr);
    const std::function<void(UnitTower&)> authors[] = {
        [](UnitTower& t) {
            t.unitName = "Gold Mine";
            t.type = _TowerType::Resource;
            t.stats[0].rscGain = {7};
            t.stats[0].cooldown = 17.5f;
        },
        [](UnitTower& t) {
            t.unitName = "Slow Plant Lv3";
            t.type = _TowerType::Turret;
            t.stats[0].slow = Slow(0.45f, 1.75f);
        },
        [](UnitTower& t) {
            t.unitName = "Raviro Lv1";
            t.type = _TowerType::Turret;
            t.stats[0].stun = Stun(0.15f, 1);
            t.stats[0].crit.chance = 0.05f;
        },
        [](UnitTower& t) {
            // At 36 characters the name is longer than the inline buffer of std::string in the
            // common standard libraries, so it can be written without allocating only where room
            // was set aside before.
            t.unitName = "A cannon that names itself at length";
            t.type = _TowerType::Turret;
            // Fills every level, because the next level text is written from stats[1] and not from
            // the current level.
            for (UnitStat& s : t.stats) {
                s.range = 4.25f;
                s.damageMin = 6;
                s.damageMax = 8.5f;
                s.cooldown = 1.25f;
                s.crit.chance = 0.1f;
                s.slow = Slow(0.5f, 2);
            }
        },
    };
    std::vector<UnitTower*> towers;
    // Three levels each, so that there is a next level to describe. Building the towers allocates,
    // which is why it is done before the first count.
    for (const auto& author : authors) towers.push_back(&MakeTower({10, 40, 90}, author));
    UITowerView::Show(*towers.front());  // opening fades the panel in
    const uint64_t before = bench::AllocationCount();
    // Only these refreshes lie between the two counts. The first tower has been shown already; the
    // other three are new to the panel.
    for (UnitTower* tower : towers) UITowerView::Show(*tower);
    EXPECT_EQ(bench::AllocationCount() - before, 0u);
    EXPECT_EQ(Label(view->lbTowerName), "A cannon that names itself at length");
    // Halves do not all round the same way here: a damage of 8.5 is expected as 9, a cooldown of
    // 1.25 as 1.2s.
    EXPECT_EQ(Label(view->lbNextLevel), "Next level: Damage 6-9\nRange 4.25  Cooldown 1.2s");
}

// The content's slow line is named for the player; the panel knows it by its place in the tower database.
TEST_F(UITowerViewTest, TheSlowLineOfTheDatabaseGetsTheSlowText) {
    // Entries 8 and 11 are expected to give the slow text and entry 12, further down, the general
    // one. "Frost Tower" is none of the names in the stat text test, and a multiplier of 0.65
    // reads as 35%.
    for (const int entry : {8, 11}) {
        SCOPED_TRACE(entry);
        UnitTower& tower = MakeTower({10}, [&](UnitTower& t) {
            t.unitName = "Frost Tower";
            t.type = _TowerType::Turret;
            t.prefabID = entry;
            t.stats[0].damageMin = 1;
            t.stats[0].damageMax = 2;
            t.stats[0].slow = Slow(0.65f, 1);
        });
        UITowerView::Show(tower);
        EXPECT_EQ(Label(view->lbTowerDesp1), "Damage: 1-2\nSlow:    35%\nCooldown:   1s\n\nSlows target for 1s");
    }
    UnitTower& gun = MakeTower({10}, [](UnitTower& t) {
        t.type = _TowerType::Turret;
        t.prefabID = 12;
        t.stats[0].damageMin = t.stats[0].damageMax = 8;
    });
    UITowerView::Show(gun);
    EXPECT_EQ(Label(view->lbTowerDesp1), "Damage:\t\t 8\nCooldown:\t 1.0s\n") << "the next line keeps its stats";
}

// `levels` counts the tower's own price levels and `nextTowers` the templates it can turn into. An
// upgradeText of "old" means the label must not be written at all.
struct ChoiceCase {
    const char* name;
    int levels;
    int nextTowers;
    const char* upgradeText;
    bool firstShown;
    bool secondShown;
};

TEST_F(UITowerViewTest, UpgradeButtonsFollowTheNumberOfChoices) {
    ASSERT_NE(view, nullptr);
    const ChoiceCase cases[] = {
        {"last level, nothing next", 1, 0, "old", false, false},
        {"a further level", 2, 0, "60", true, false},
        {"one next tower", 1, 1, "70", true, false},
        {"two next towers", 1, 2, "old", true, true},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker that shows whether Show wrote the label: with no choice or with two next towers
        // it must survive.
        view->UpgradeTxt->text = "old";
        UnitTower& tower =
            MakeTower(c.levels == 1 ? std::vector<int>{100} : std::vector<int>{100, 60}, [&](UnitTower& t) {
                // Templates cost 70 and 71, so a single next tower puts 70 on the button.
                for (int i = 0; i < c.nextTowers; ++i) t.nextLevelTowerList.emplace_back(MakeTemplate("Next", 70 + i));
            });
        UITowerView::Show(tower);
        EXPECT_EQ(Label(view->UpgradeTxt), c.upgradeText);
        // A button is hidden by its canvas group, with alpha 0 and interactable off, so both have
        // to agree for each button.
        EXPECT_EQ(view->butUpgrade1Canvas->alpha, c.firstShown ? 1.0f : 0.0f);
        EXPECT_EQ(view->butUpgrade1Canvas->interactable, c.firstShown);
        EXPECT_EQ(view->butUpgrade2Canvas->alpha, c.secondShown ? 1.0f : 0.0f);
        EXPECT_EQ(view->butUpgrade2Canvas->interactable, c.secondShown);
    }
}

TEST_F(UITowerViewTest, SellDirectionAndFirstPersonControlsFollowTheTower) {
    ASSERT_NE(view, nullptr);
    UITowerView::Show(MakeTower({10}));
    EXPECT_TRUE(view->butSellObj->IsActiveSelf());
    EXPECT_FALSE(view->directionControlObj->IsActiveSelf());
    EXPECT_FALSE(view->butFPSObj->IsActiveSelf()) << "no first-person mode in the scene";

    UnitTower& aimed = MakeTower({10}, [](UnitTower& t) {
        t.canBeSold = false;
        t.directionalTargeting = true;
        t.dirScanAngle = 90;
        // A weapon id alone must not bring up the first-person button, as the scene has no
        // first-person mode.
        t.FPSWeaponID = 2;
    });
    UITowerView::Show(aimed);
    EXPECT_FALSE(view->butSellObj->IsActiveSelf());
    EXPECT_TRUE(view->directionControlObj->IsActiveSelf());
    EXPECT_EQ(view->sliderDrection->value, 90.0f);
    EXPECT_FALSE(view->butFPSObj->IsActiveSelf());

    // Goes through the slider's change handling, which writes the angle back to the shown tower:
    // 90 becomes 135.
    view->sliderDrection->SetValue(135);
    EXPECT_EQ(aimed.dirScanAngle, 135.0f) << "the player's slider turns the tower";
}

TEST_F(UITowerViewTest, ShowingATowerNeverTurnsIt) {
    ASSERT_NE(view, nullptr);
    UnitTower& tower = MakeTower({10}, [](UnitTower& t) {
        t.directionalTargeting = true;
        // A slider limits its value to its range, so if showing the tower wrote the slider back,
        // the angle would change from -30.5 to the nearest limit.
        t.dirScanAngle = -30.5f;  // outside the slider's range
    });
    UITowerView::Show(tower);
    EXPECT_EQ(tower.dirScanAngle, -30.5f);
}

// Notes whether the tower view was open when each update saw the back key go down.
class BackKeyProbe : public Component {
    CITADEL_COMPONENT(BackKeyProbe)
public:
    // Gets one entry for each update that sees the key go down, so comparing it with {true} also
    // proves that the press was seen exactly once.
    std::vector<bool> openAtPress;
    void Update() override {
        if (Input::GetKeyDown(_KeyCode::Escape)) openAtPress.push_back(UITowerView::IsOn());
    }
};

TEST_F(UITowerViewTest, TheBackKeyClosesThePanelAndClearsTheSelection) {
    ASSERT_NE(view, nullptr);
    UnitTower& tower = MakeTower({10});
    // Projects the tower onto the screen so that the cursor press lands on it and selects it
    // through the usual path.
    const glm::vec3 onScreen = camera->WorldToScreenPoint(tower.GetPosition());
    control->OnCursorDown({onScreen.x, onScreen.y, 0});
    ASSERT_EQ(UIMainControl::GetSelectedTower(), &tower);
    UITowerView::Show(tower);
    const BackKeyProbe& probe = scene.Add<BackKeyProbe>("Probe");  // updates after the panel
    // Runs the frame of the press and the one after it. The probe finds the panel open during the
    // first, so the close must come after the panel's own update.
    PressKey(_KeyCode::Escape);
    EXPECT_FALSE(UITowerView::IsOn());
    EXPECT_EQ(UIMainControl::GetSelectedTower(), nullptr);
    EXPECT_EQ(probe.openAtPress, std::vector<bool>{true}) << "the main control's pause check still sees it open";
}

TEST_F(UITowerViewTest, OnlyTheShownTowerBeingSoldOrDestroyedClosesThePanel) {
    ASSERT_NE(view, nullptr);
    // Both are plain functions of the same type, so one loop can call either through a pointer.
    // Each round opens the panel again after the previous one closed it.
    for (auto* raise : {&Citadel::OnTowerSold, &Citadel::OnUnitTowerDestroyed}) {
        UnitTower& shown = MakeTower({10});
        UnitTower& other = MakeTower({10});
        UITowerView::Show(shown);
        raise(other);
        EXPECT_TRUE(UITowerView::IsOn()) << "another tower's event";
        raise(shown);
        EXPECT_FALSE(UITowerView::IsOn());
    }
}

TEST_F(UITowerViewTest, ARefusedUpgradeShowsTheReasonAndLeavesThePanel) {
    ASSERT_NE(view, nullptr);
    const GameObject* prefab = Content::GetTemplate("UI/Messages");
    ASSERT_NE(prefab, nullptr);
    // Placed under the same canvas as the view, then given a frame before the first message is
    // raised.
    const UIMessage* messages = Instantiate(*prefab, view->GetTransform().GetParent()).GetComponent<UIMessage>();
    scene.engine.Frame(kFrame);
    UnitTower& top = MakeTower({10});
    UITowerView::Show(top);
    // One level and no next tower, so the refusal is the maximum level text.
    view->OnUpgradeButton(0);
    // The next level costs 5000 against 1000 gold, so this refusal is for lack of resources.
    UnitTower& dear = MakeTower({10, 5000});
    UITowerView::Show(dear);
    view->OnUpgradeButton(0);

    // Collects the visible messages in list order, which is the order they were raised in. No
    // frame runs after the refusals, so neither message has had time to go.
    std::vector<std::string> shown;
    for (const UIMsgItem& item : messages->msgList)
        if (item.rootObj->IsActiveSelf()) shown.push_back(item.label->text);
    EXPECT_EQ(shown, (std::vector<std::string>{UnitTower::maxLevelText, UnitTower::insufficientResourceText}));
    EXPECT_TRUE(UITowerView::IsOn());
    EXPECT_EQ(dear.level, 1);
    EXPECT_EQ(Label(view->lbTowerLevel), "lvl1");
    EXPECT_EQ(Label(view->UpgradeTxt), "5000");
}

TEST_F(UITowerViewTest, AStartedUpgradeShowsTheUpgradingTowerAfresh) {
    ASSERT_NE(view, nullptr);
    UnitTower& tower = MakeTower({100, 60});
    UITowerView::Show(tower);
    view->OnUpgradeButton(0);
    EXPECT_EQ(Label(view->lbTowerLevel), "lvl2");
    // (100 + 60) / 2: the price of the new level counts from the start of the upgrade.
    EXPECT_EQ(Label(view->SaleText), "80");

    // Upgraded directly and never passed to Show, so the panel has to pick it up from the upgrade
    // itself.
    UnitTower& other = MakeTower({10, 20});
    other.Upgrade(0);
    EXPECT_EQ(view->currentTower.Get(), &other) << "any tower that starts an upgrade is shown";
}

TEST_F(UITowerViewTest, TheSellButtonSellsAndCloses) {
    ASSERT_NE(view, nullptr);
    UnitTower& tower = MakeTower({100});
    UITowerView::Show(tower);
    // Lets the panel fade in before the simulated mouse uses it.
    RunReal(0.3f);
    Click(*view->butSellObj);
    EXPECT_EQ(tower.construction, _Construction::Deconstructing);
    EXPECT_FALSE(UITowerView::IsOn());

    UnitTower& kept = MakeTower({100}, [](UnitTower& t) { t.canBeSold = false; });
    UITowerView::Show(kept);
    // Calls the handler directly because the sell button is hidden for this tower. The panel
    // closes, yet nothing is sold.
    view->OnSellButton();
    EXPECT_EQ(kept.construction, _Construction::None);
    EXPECT_FALSE(UITowerView::IsOn());
}

TEST_F(UITowerViewTest, HoveringWritesPricesIntoTheHiddenCostItems) {
    ASSERT_NE(view, nullptr);
    UnitTower& tower = MakeTower({100, 60});
    UITowerView::Show(tower);
    view->OnHoverSellButton();
    EXPECT_EQ(view->rscItemList[0].label->text, "50");
    EXPECT_EQ(view->rscItemList[1].label->text, "0");
    // Comes right after the sell price on purpose: the 50 still standing proves that the hidden
    // button wrote nothing.
    view->OnHoverUpgradeButton(1);
    EXPECT_EQ(view->rscItemList[0].label->text, "50") << "the second button is hidden: no price";
    view->OnHoverUpgradeButton(0);
    EXPECT_EQ(view->rscItemList[0].label->text, "60");
    EXPECT_FALSE(view->rscPanelObj->IsActiveSelf()) << "the items are written, not shown";
    // Hovering leaves the items hidden, so they are shown by hand to give the exit handler
    // something to hide.
    view->rscPanelObj->SetActive(true);
    view->OnExitUpgradeButton();
    EXPECT_FALSE(view->rscPanelObj->IsActiveSelf());
}

// What the player decides an upgrade by: the range as a number, the next level's stats as the tower would have
// them, and whether the gold pays for it, kept current as the gold changes while the panel is open.
TEST_F(UITowerViewTest, TheViewShowsTheRangeTheNextLevelAndWhetherTheUpgradeIsPaid) {
    ASSERT_NE(view, nullptr);
    UnitTower& tower = MakeTower({10, 40}, [](UnitTower& t) {
        t.type = _TowerType::Turret;
        t.stats[0].range = 4;
        t.stats[0].damageMin = 6;
        t.stats[0].damageMax = 8;
        t.stats[0].cooldown = 1;
        t.stats[1].range = 4.5f;
        t.stats[1].damageMin = 12;
        t.stats[1].damageMax = 16;
        t.stats[1].cooldown = 0.8f;
    });
    UITowerView::Show(tower);
    EXPECT_EQ(Label(view->lbTowerRange), "Range: 4");
    EXPECT_EQ(Label(view->lbNextLevel), "Next level: Damage 12-16\nRange 4.5  Cooldown 0.8s");
    const UIButton upgrade(*view->butUpgradeObj1);
    ASSERT_TRUE(upgrade.imgDisHighlight);
    EXPECT_FALSE(upgrade.imgDisHighlight->GetGameObject().IsActiveSelf()) << "1000 gold pays 40";

    // Leaves 1000 - 970 = 30 gold. No frame runs before the check, so the open panel must react to
    // the change itself.
    std::vector<int> spend{970, 0};
    ResourceManager::SpendResource(spend);
    EXPECT_TRUE(upgrade.imgDisHighlight->GetGameObject().IsActiveSelf()) << "30 gold does not pay 40";
    // The sell button's label serves as the normal colour to compare with.
    EXPECT_NE(upgrade.labelAlt->color, UIButton(*view->butSellObj).labelAlt->color) << "the price shows red";
    // Brings the gold to exactly 40, the price: an equal amount pays.
    std::vector<int> gain{10, 0};
    ResourceManager::GainResource(gain);
    EXPECT_FALSE(upgrade.imgDisHighlight->GetGameObject().IsActiveSelf()) << "40 gold pays it again";

    // Upgrade returns an empty string when it starts and the reason when it refuses.
    ASSERT_EQ(tower.Upgrade(0), "");
    RunReal(2);
    UITowerView::Show(tower);
    EXPECT_EQ(Label(view->lbTowerRange), "Range: 4.5");
    EXPECT_EQ(Label(view->lbNextLevel), "Top level");
}

// The five priorities in their order, round and round, each named on the button and in force on the tower.
TEST_F(UITowerViewTest, TheTargetButtonStepsThroughTheFivePriorities) {
    ASSERT_NE(view, nullptr);
    UnitTower& tower = MakeTower({10}, [](UnitTower& t) {
        t.type = _TowerType::Turret;
        t.targetPriority = _TargetPriority::Nearest;
    });
    UITowerView::Show(tower);
    // Click aims at the button's rect, so the panel gets time to open first.
    RunReal(0.5f);
    ASSERT_TRUE(view->butTargetPriorityObj->IsActive());
    EXPECT_EQ(Label(view->lbTargetPriority), "Nearest");
    // Starts after Nearest, which the tower was given above, and five clicks lead back to it, so
    // both the order and the wrap are covered.
    for (const char* name : {"Weakest", "Toughest", "First", "Random", "Nearest"}) {
        Click(*view->butTargetPriorityObj);
        EXPECT_EQ(Label(view->lbTargetPriority), name);
    }
    EXPECT_EQ(tower.targetPriority, _TargetPriority::Nearest);
    UITowerView::Show(MakeTower({10}));
    EXPECT_FALSE(view->butTargetPriorityObj->IsActiveSelf()) << "a wall has no target to choose";
}

}  // namespace
}  // namespace citadel
