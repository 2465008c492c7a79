/*
 * Checks the health bars that UIUnitOverlayManager shows over damaged units. A test writes HP and
 * shield directly, raises Citadel::OnUnitDamaged and runs a frame, after which the bar is shown,
 * moved or dropped. Shown lists the active bars of the manager's fixed list of 20, while unitList
 * holds the units that have one.
 */
#include "ui/battle/UIUnitOverlayManager.h"

#include <functional>

#include <gtest/gtest.h>

#include "battle/core/Citadel.h"
#include "battle/units/Unit.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Slider.h"
#include "ui/battle/OverlayTestScene.h"
#include "ui/battle/UIUnitOverlay.h"

namespace citadel {
namespace {

using test::kFrame;

class UIUnitOverlayManagerTest : public test::OverlayTestScene {
protected:
    Unit& MakeUnit(float defaultShield) {
        GameObject& object = GameObject::Create("Creep");
        object.GetTransform().SetPosition({2, 0, 1});
        Unit& unit = object.AddComponent<Unit>();
        unit.stats.emplace_back();
        // Set before Init so that full HP is 100 and full shield is the given value; 40 HP then
        // reads as 0.4 on the bar.
        unit.defaultHP = 100;
        unit.defaultShield = defaultShield;
        unit.Init();
        return unit;
    }
    UIUnitOverlayManager& Manager() const { return Find<UIUnitOverlayManager>("UnitBars"); }
    // The bars showing now.
    std::vector<UIUnitOverlay*> Shown() const {
        std::vector<UIUnitOverlay*> shown;
        // Unused bars stay in the list as inactive objects, so the active flag tells which ones
        // show.
        for (const Ref<UIUnitOverlay>& bar : Manager().unitOverlayList)
            if (bar->GetGameObject().IsActiveSelf()) shown.push_back(bar.Get());
        return shown;
    }
};

TEST_F(UIUnitOverlayManagerTest, ADamagedUnitGetsOneBarThatFollowsIt) {
    ASSERT_EQ(Manager().unitOverlayList.size(), 20u);
    EXPECT_TRUE(Shown().empty());
    Unit& creep = MakeUnit(0);
    creep.HP = 40;
    Citadel::OnUnitDamaged(creep);
    // Raised a second time to check that a unit which already has a bar does not get another.
    Citadel::OnUnitDamaged(creep);
    scene.engine.Frame(kFrame);
    ASSERT_EQ(Shown().size(), 1u);
    const UIUnitOverlay& bar = *Shown().front();
    EXPECT_EQ(bar.unit.Get(), &creep);
    EXPECT_EQ(Manager().unitList.size(), 1u);
    EXPECT_FLOAT_EQ(bar.sliderHP->value, 0.4f);
    scene.engine.Frame(kFrame);  // the canvas lays the fill out after the bar has moved
    const RectTransform::Rect track = bar.sliderHP->GetComponent<RectTransform>()->GetWorldRect();
    const RectTransform::Rect fill = bar.sliderHP->fillRect->GetWorldRect();
    EXPECT_NEAR(fill.Size().x, track.Size().x * 0.4f, 0.01f) << "the green part is the HP left";
    EXPECT_FLOAT_EQ(fill.Size().y, track.Size().y) << "the fill is as tall as its bar";
    EXPECT_FALSE(bar.sliderShield->GetGameObject().IsActiveSelf()) << "no shield, no shield slider";
    // The bar sits over a point one world unit above the unit: (2, 0, 1) gives (2, 1, 1) before
    // projection.
    const glm::vec2 expected = ScreenPoint(creep.GetTransform().GetPosition() + glm::vec3(0, 1, 0));
    EXPECT_NEAR(LocalPosition(bar).x, expected.x, 0.01f);
    EXPECT_NEAR(LocalPosition(bar).y, expected.y, 0.01f);
}

TEST_F(UIUnitOverlayManagerTest, AUnitBackAtFullOrDestroyedLosesItsBarTheSameFrame) {
    struct Case {
        const char* what;
        std::function<void(Unit&)> change;
        bool keepsBar;
    };
    const Case cases[] = {
        {"healed to full",
         [](Unit& u) {
             u.HP = u.GetFullHP();
             u.shield = u.GetFullShield();
         },
         false},
        {"full HP, shield still down",
         [](Unit& u) {
             u.HP = u.GetFullHP();
             // 10 of 50: a shield below full keeps the bar even though HP is full.
             u.shield = 10;
         },
         true},
        {"destroyed", [](Unit& u) { u.destroyed = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With a full shield of 50 and a current one of 0, the shield slider must appear too.
        Unit& creep = MakeUnit(50);
        creep.HP = 60;
        creep.shield = 0;
        Citadel::OnUnitDamaged(creep);
        scene.engine.Frame(kFrame);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_TRUE(Shown().front()->sliderShield->GetGameObject().IsActiveSelf());
        c.change(creep);
        scene.engine.Frame(kFrame);
        EXPECT_EQ(Shown().size(), c.keepsBar ? 1u : 0u);
        EXPECT_EQ(Manager().unitList.size(), c.keepsBar ? 1u : 0u);
        // Removes the unit in every case. For the one that kept its bar this tests a vanished
        // object, and the next case starts with no bars.
        DestroyImmediate(creep.GetGameObject());
        scene.engine.Frame(kFrame);
        EXPECT_TRUE(Shown().empty());
    }
}

TEST_F(UIUnitOverlayManagerTest, NoBarsWhileHealthBarsAreSwitchedOff) {
    // Switched off before the damage is raised, so the event must not bring up a bar at all.
    control->enableHPOverlay = false;
    Unit& creep = MakeUnit(0);
    creep.HP = 10;
    Citadel::OnUnitDamaged(creep);
    scene.engine.Frame(kFrame);
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
}  // namespace citadel
