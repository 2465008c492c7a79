/*
 * Checks the markers drawn on the map: a ring for the selected tower's range, a cone for its scan
 * direction, and a cursor for the cell under the pointer. Selecting a tower through GameControl
 * makes RangeIndicatorControl show it; changes of range are picked up on the next frame, changes
 * of scan angle at once. The hover tests turn a world point into a mouse position, run a frame and
 * read where BuildManager has put its cursor. The indicator and the build manager are added before
 * GameControl, which initialises the indicator.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "battle/core/BattleTestScene.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/field/BuildManager.h"
#include "battle/field/FieldViews.h"
#include "battle/field/PlatformTD.h"
#include "battle/field/RangeIndicatorControl.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"

namespace citadel {
namespace {

using test::BattleTestScene;
using test::kFrame;

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// A battle whose controller initialises the range indicator, and a tower of range 5 turned to face +x.
class RangeIndicatorControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        indicators = &scene.Add<RangeIndicatorControl>("RangeIndicatorControl");
        scene.Add<GameControl>("GameControl");
        tower = &MakeTower({3, 0, 2});
        scene.engine.Frame(kFrame);
    }
    // The input state is global and outlives the scene, so a mouse position set here would leak
    // into the next test.
    void TearDown() override { Input::Reset(); }

    UnitTower& MakeTower(glm::vec3 at) {
        UnitTower& made = scene.Add<UnitTower>("Tower", [](UnitTower& t) {
            t.stats.resize(1);
            t.stats[0].range = 5;
        });
        // A turn of 90 degrees about the vertical axis takes forward from +z to +x, which the cone
        // tests use as their zero scan angle.
        made.GetTransform().SetPositionAndRotation(at, EulerDegrees(0, 90, 0));
        return made;
    }
    // Reads through the indicator objects, so it is valid only once the controller has initialised
    // RangeIndicatorControl in SetUp.
    bool RingShown() const { return indicators->rangeIndicator->IsActive(); }
    bool ConeShown() const { return indicators->dirIndicator->IsActive(); }
    glm::vec3 ConeAxis() const { return indicators->dirIndicator->GetTransform().Forward(); }
    glm::vec3 Edge(size_t i) const { return indicators->dirIndicator->GetTransform().GetChild(i).Forward(); }
    // Every segment of the circle lies this far from `centre` across the ground.
    static void ExpectRingAround(const Transform& ring, glm::vec3 centre, float radius) {
        ASSERT_EQ(ring.ChildCount(), static_cast<size_t>(RangeIndicatorControl::kRingSegments));
        for (size_t i = 0; i < ring.ChildCount(); ++i) {
            // Only x and z count, so the height at which the ring is drawn above the ground does
            // not affect the radius.
            const glm::vec3 offset = ring.GetChild(i).GetPosition() - centre;
            EXPECT_NEAR(std::hypot(offset.x, offset.z), radius, 1e-3f) << "segment " << i;
        }
    }

    BattleTestScene scene;
    RangeIndicatorControl* indicators = nullptr;
    UnitTower* tower = nullptr;
};

TEST_F(RangeIndicatorControlTest, SelectingATowerShowsARingOfItsRangeAndSelectingNoneHidesIt) {
    ASSERT_EQ(RangeIndicatorControl::instance.Get(), indicators) << "initialised by the battle controller";
    GameControl::SelectTower(tower);
    ASSERT_TRUE(RingShown());
    EXPECT_FALSE(ConeShown()) << "the tower scans all around";
    const Transform& ring = indicators->rangeIndicator->GetTransform();
    ExpectRingAround(ring, {3, 0, 2}, 5);

    // The range is written straight into the stats without telling the indicator, so the frame
    // that follows has to notice the difference.
    tower->stats[0].range = 7;  // an upgrade or a buff
    scene.engine.Frame(kFrame);
    SCOPED_TRACE("the ring follows the current range");
    ExpectRingAround(ring, {3, 0, 2}, 7);

    GameControl::ClearSelectedTower();
    EXPECT_FALSE(RingShown());
    EXPECT_EQ(RangeIndicatorControl::GetShownTower(), nullptr);
}

TEST_F(RangeIndicatorControlTest, TheScanConeTurnsWithTheShownTowersScanAngleOnly) {
    tower->directionalTargeting = true;
    // A 60 degree field of view puts an edge 30 degrees to either side of the axis, hence cos 30 =
    // 0.866 along x and sin 30 = 0.5 along z.
    tower->dirScanFOV = 60;
    UnitTower& other = MakeTower({-3, 0, 0});
    other.directionalTargeting = true;
    GameControl::SelectTower(tower);
    ASSERT_TRUE(ConeShown());
    ExpectNear(ConeAxis(), {1, 0, 0});
    const float half = std::sqrt(3.0f) / 2;  // the edges, 30° to either side
    ExpectNear(Edge(0), {half, 0, 0.5f});
    ExpectNear(Edge(1), {half, 0, -0.5f});
    const Transform& edge = indicators->dirIndicator->GetTransform().GetChild(0);
    // An edge's position is its midpoint. Half the range, 2.5, further along it lies the tip,
    // which must be 5 units from the tower; 0.06 is the height it is drawn at.
    ExpectNear(edge.GetPosition() + edge.Forward() * 2.5f, glm::vec3(3, 0.06f, 2) + Edge(0) * 5.0f);

    // The scan angle adds to the tower's own rotation: 90 + 90 = 180 degrees points along -z. Edge
    // 0 then lies at 150 degrees, which is (0.5, 0, -0.866).
    tower->ChangeScanAngle(90);
    ExpectNear(ConeAxis(), {0, 0, -1});
    ExpectNear(Edge(0), {0.5f, 0, -half});
    // This tower is directional too but not the one shown, so its change must leave the cone
    // alone.
    other.ChangeScanAngle(180);
    ExpectNear(ConeAxis(), {0, 0, -1});
}

TEST_F(RangeIndicatorControlTest, ATowerThatReachesNothingShowsNothing) {
    tower->stats[0].range = 0;  // a resource tower
    tower->directionalTargeting = true;
    GameControl::SelectTower(tower);
    EXPECT_FALSE(RingShown());
    EXPECT_FALSE(ConeShown());
    // The selection itself is kept; only the drawing is held back when the range is 0.
    EXPECT_EQ(RangeIndicatorControl::GetShownTower(), tower);
}

TEST_F(RangeIndicatorControlTest, ATowerLeavingTheMapTakesItsIndicatorsAlong) {
    UnitTower& other = MakeTower({-3, 0, 0});
    GameControl::SelectTower(tower);
    other.RemoveFromGame();
    EXPECT_TRUE(RingShown()) << "another tower left";
    // The ring has to go during this call, with no frame in between. Deactivating a tower, as
    // below, is checked only after a frame.
    tower->RemoveFromGame();
    EXPECT_FALSE(RingShown());

    GameControl::SelectTower(&other);
    other.GetGameObject().SetActive(false);  // a preview put away
    scene.engine.Frame(kFrame);
    EXPECT_FALSE(RingShown());
}

// A platform under a camera looking straight down, and a build manager over it.
class HoverIndicatorTest : public RangeIndicatorControlTest {
protected:
    void SetUp() override {
        // Camera, platform and build manager have to exist before the base SetUp adds the
        // controller and runs the first frame.
        camera = &test::AddTopDownCamera();
        test::AddBuildPlatform();
        manager = &scene.Add<BuildManager>("BuildManager", [](BuildManager& m) { m.gridSize = 2; });
        RangeIndicatorControlTest::SetUp();
    }
    void PointAt(glm::vec3 world) {
        // Going through the camera keeps the tests in world units; the frame afterwards lets the
        // build manager read the new pointer position.
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        Input::SetMousePosition({screen.x, screen.y});
        scene.engine.Frame(kFrame);
    }
    bool HoverShown() const { return manager->indicatorCursor->IsActive(); }

    Camera* camera = nullptr;
    BuildManager* manager = nullptr;
};

TEST_F(HoverIndicatorTest, FollowsThePointerOnTheMapButNotInFirstPersonOrWhileAimingAnAbility) {
    // With cells 2 units wide, the point lies in the cell from x = 1 to 3 and z = 0 to 2, so the
    // cursor snaps to its centre (2, 1), drawn 0.1 above the ground.
    PointAt({1.5f, 0, 0.5f});
    ASSERT_TRUE(HoverShown());
    ExpectNear(manager->indicatorCursor->GetTransform().GetPosition(), {2, 0.1f, 1});
    PointAt({9, 0, 9});
    EXPECT_FALSE(HoverShown()) << "off the platform";

    PointAt({1.5f, 0, 0.5f});
    Citadel::OnFPSMode(true);
    EXPECT_FALSE(HoverShown()) << "cleared on entering the first-person view";
    // Moving the pointer to another cell shows that the cursor stays off for as long as the mode
    // lasts, not just at the moment of entering it.
    PointAt({-1.5f, 0, 0.5f});
    EXPECT_FALSE(HoverShown());
    Citadel::OnFPSMode(false);
    PointAt({-1.5f, 0, 0.5f});
    ExpectNear(manager->indicatorCursor->GetTransform().GetPosition(), {-2, 0.1f, 1});

    // Unlike the first-person view, aiming is checked by position: the cursor must stay at the
    // last cell, (-2, 1), while the pointer moves away, and follow again once aiming ends.
    Citadel::OnAbilityTargetSelectModeE(true);
    PointAt({1.5f, 0, 0.5f});
    ExpectNear(manager->indicatorCursor->GetTransform().GetPosition(), {-2, 0.1f, 1});
    Citadel::OnAbilityTargetSelectModeE(false);
    PointAt({1.5f, 0, 0.5f});
    ExpectNear(manager->indicatorCursor->GetTransform().GetPosition(), {2, 0.1f, 1});
}

}  // namespace
}  // namespace citadel
