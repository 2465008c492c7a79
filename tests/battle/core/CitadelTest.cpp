#include <gtest/gtest.h>

#include <vector>

#include "AllocationCount.h"
#include "BattleTestScene.h"
#include "battle/core/Citadel.h"
#include "battle/units/Unit.h"
#include "platform/engine/Input.h"
#include "platform/engine/SphereCollider.h"

namespace citadel {
namespace {

using test::BattleTestScene;

class UnitInRangeTest : public ::testing::Test {
protected:
    Unit& Place(const char* name, glm::vec3 at, int layer = Citadel::GetLayerCreep()) {
        GameObject& object = GameObject::Create(name);
        object.layer = layer;
        object.GetTransform().SetPosition(at);
        object.AddComponent<SphereCollider>().radius = 0.5f;
        Unit& unit = object.AddComponent<Unit>();
        unit.unitName = name;
        return unit;
    }
    static std::vector<std::string> Names(const std::vector<Unit*>& units) {
        std::vector<std::string> names;
        for (const Unit* unit : units) names.push_back(unit->unitName);
        return names;
    }
    BattleTestScene scene;
    const LayerMask creeps = LayerMask::Of(Citadel::GetLayerCreep());
};

TEST_F(UnitInRangeTest, OuterRadiusInclusiveInnerRadiusExclusive) {
    // Colliders reach past the unit's position: the distance to the unit decides, not the overlap.
    Place("at 2", {2, 0, 0});
    Place("at 5", {0, 0, 5});
    Place("just beyond 2", {0, 0, -2.001f});
    Place("just beyond 5", {-5.001f, 0, 0});
    EXPECT_EQ(Names(Citadel::GetUnitInRange({0, 0, 0}, 5.0f, 2.0f, creeps)),
              (std::vector<std::string>{"at 5", "just beyond 2"}));
    EXPECT_EQ(Names(Citadel::GetUnitInRange({0, 0, 0}, 5.0f, creeps)),
              (std::vector<std::string>{"at 2", "at 5", "just beyond 2"}));
}

TEST_F(UnitInRangeTest, SkipsOtherLayersDestroyedUnitsAndBareColliders) {
    Place("creep", {1, 0, 0});
    Place("tower", {0, 0, 1}, Citadel::GetLayerTower());
    Place("dying", {0, 0, -1}).destroyed = true;
    GameObject& rock = GameObject::Create("rock");
    rock.layer = Citadel::GetLayerCreep();
    rock.AddComponent<SphereCollider>();
    EXPECT_EQ(Names(Citadel::GetUnitInRange({0, 0, 0}, 3.0f, creeps)), (std::vector<std::string>{"creep"}));
    const LayerMask both = creeps | LayerMask::Of(Citadel::GetLayerTower());
    EXPECT_EQ(Names(Citadel::GetUnitInRange({0, 0, 0}, 3.0f, both)), (std::vector<std::string>{"creep", "tower"}));
}

TEST_F(UnitInRangeTest, FollowsUnitsThatMoveAndUnitsAddedOrRemovedAfterAQuery) {
    Unit& walker = Place("walker", {4.8f, 0, 0});
    GameObject& rock = GameObject::Create("rock");
    rock.layer = Citadel::GetLayerCreep();
    rock.AddComponent<SphereCollider>();
    EXPECT_EQ(Names(Citadel::GetUnitInRange({0, 0, 0}, 5.0f, creeps)), (std::vector<std::string>{"walker"}));
    // A short step keeps the collider touching the sphere, but the unit itself is now out of range.
    walker.GetTransform().SetPosition({5.2f, 0, 0});
    EXPECT_TRUE(Citadel::GetUnitInRange({0, 0, 0}, 5.0f, creeps).empty());
    rock.AddComponent<Unit>().unitName = "rock";
    EXPECT_EQ(Names(Citadel::GetUnitInRange({0, 0, 0}, 5.0f, creeps)), (std::vector<std::string>{"rock"}));
    rock.RemoveComponent(*rock.GetComponent<Unit>());
    walker.GetTransform().SetPosition({-4.9f, 0, 0});
    EXPECT_EQ(Names(Citadel::GetUnitInRange({0, 0, 0}, 5.0f, creeps)), (std::vector<std::string>{"walker"}));
}

// A battle makes its pooled copies while it loads, each pool's parked before the next is filled and before any
// query, so the index never holds many of them at once then, nor bins them. They come into play later, all of them
// in a busy wave, and walk across cells. Neither the index nor a list kept for results may grow in those frames.
TEST_F(UnitInRangeTest, KeptListsNeverGrowOnceThePooledCopiesExist) {
    constexpr int kPooled = 400;
    Place("tower", {5, 0, 5}, Citadel::GetLayerTower());  // the field's cells are laid out from the start
    std::vector<Unit*> pool;
    for (int i = 0; i < kPooled; ++i) {
        pool.push_back(&Place("pooled", {0.5f * (i % 20), 0, 0.5f * (i / 20)}));
        pool.back()->GetGameObject().SetActive(false);
    }
    std::vector<Unit*> found;
    Citadel::GetUnitInRange({0, 0, 0}, 100.0f, 0.0f, creeps, found);
    ASSERT_TRUE(found.empty());
    for (Unit* unit : pool) unit->GetGameObject().SetActive(true);

    const uint64_t before = bench::AllocationCount();
    Citadel::GetUnitInRange({5, 0, 5}, 100.0f, 0.0f, creeps, found);
    EXPECT_EQ(found.size(), pool.size());
    for (int step = 1; step <= 3; ++step) {  // across cells: their copies move to the loose list, then relaid
        for (Unit* unit : pool) unit->GetTransform().SetPosition(unit->GetPosition() + glm::vec3(3.0f, 0, 1.0f));
        Citadel::GetUnitInRange({5, 0, 5}, 100.0f, 0.0f, creeps, found);
        EXPECT_EQ(found.size(), pool.size()) << "step " << step;
    }
    EXPECT_EQ(bench::AllocationCount() - before, 0u);
}

TEST(TouchHelpersTest, AnswerByFingerIdAcrossFrames) {
    BattleTestScene scene;
    EXPECT_EQ(Citadel::GetTouchPosition(0), glm::vec3(0, -50, 0)) << "no touch";
    Input::BeginTouch(3, {120, 80});
    EXPECT_EQ(Citadel::GetTouchPosition(3), glm::vec3(120, 80, 0));
    EXPECT_TRUE(Citadel::IsTouchStarting(3));
    EXPECT_FALSE(Citadel::IsTouchStarting(0));
    scene.engine.Frame(test::kFrame);
    EXPECT_FALSE(Citadel::IsTouchStarting(3)) << "began only in its first frame";
    Input::EndTouch(3);
    EXPECT_TRUE(Citadel::IsTouchEnding(3));
    scene.engine.Frame(test::kFrame);
    EXPECT_FALSE(Citadel::IsTouchEnding(3));
    EXPECT_EQ(Citadel::GetTouchPosition(3), glm::vec3(0, -50, 0));
}

}  // namespace
}  // namespace citadel
