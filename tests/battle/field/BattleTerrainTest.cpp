/*
 * Lays out a small battlefield and checks the road, gates, castle and scenery that the terrain
 * builds from its paths. Lay makes two paths that share their last stretch, hands them to a
 * terrain together with template models, and the tests then inspect the terrain's children by
 * holder name, order and position. Scenery is also strewn over a map without paths, in a scene of
 * its own, to compare seeds. The tests rely on the order in which road pieces are added below
 * their holder.
 */
#include "battle/field/BattleTerrain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "battle/field/PathTestScene.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"

namespace citadel {
namespace {

// A road from (-12, 0, 0) across a 4 x 4 field at the origin to (12, 0, 0) and on to (12, 0, 8), with a second
// path joining it at (12, 0, 0); stand-in templates for the gate, the castle and a tree.
class BattleTerrainTest : public ::testing::Test {
protected:
    static GameObject& Model(const char* name) {
        GameObject& model = GameObject::Create(name);
        model.AddComponent<MeshRenderer>();
        return model;
    }

    // The field covers -2 to 2 on both axes, so the road through it is cut there. The platform's
    // own object serves as a waypoint of the main path, and both paths use the same turn and goal
    // objects, which makes their last stretch a shared one.
    BattleTerrain& Lay(int sceneryCount, int seed) {
        field = &scene.Platform({0, 0, 0}, 4, 4, 1.0f);
        GameObject& start = scene.Waypoint({-12, 0, 0});
        GameObject& turn = scene.Waypoint({12, 0, 0});
        GameObject& goal = scene.Waypoint({12, 0, 8});
        PathTD& main = scene.Path({&start, &field->GetGameObject(), &turn, &goal});
        PathTD& side = scene.Path({&scene.Waypoint({12, 0, -10}), &turn, &goal});
        return scene.Add<BattleTerrain>("Terrain", [&](BattleTerrain& terrain) {
            terrain.paths = {&main, &side};
            terrain.gate = &gate;
            terrain.castle = &castle;
            terrain.scenery = {&tree};
            terrain.sceneryCount = sceneryCount;
            terrain.scenerySeed = seed;
        });
    }

    // Gives an empty list when the holder does not exist, so a missing holder shows up as a wrong
    // count.
    static std::vector<const Transform*> Children(const BattleTerrain& terrain, const std::string& holder) {
        std::vector<const Transform*> found;
        if (const Transform* parent = terrain.GetTransform().Find(holder))
            for (size_t i = 0; i < parent->ChildCount(); ++i) found.push_back(&parent->GetChild(i));
        return found;
    }

    // Declared before the templates because creating those game objects needs the scene's engine
    // to be in place; members are built in this order.
    test::PathTestScene scene;
    GameObject& gate = Model("Gate");
    GameObject& castle = Model("Castle");
    GameObject& tree = Model("Tree");
    PlatformTD* field = nullptr;
};

TEST_F(BattleTerrainTest, TheRoadRunsBetweenTheWaypointsAndStopsAtTheField) {
    const BattleTerrain& terrain = Lay(0, 1);
    struct Piece {
        const char* name;
        glm::vec3 middle;
        float length;
    };
    // Segment 1 runs from x -12 to the field's edge at -2: length 10, middle -7. Segment 2 mirrors
    // it from 2 to 12. The stretch from the turn to the goal belongs to both paths yet appears
    // once, as segment 3, so the side path adds just segment 4.
    const Piece pieces[] = {{"Segment 1", {-7, -0.05f, 0}, 10},
                            {"Segment 2", {7, -0.05f, 0}, 10},
                            {"Segment 3", {12, -0.05f, 4}, 8},
                            {"Segment 4", {12, -0.05f, -5}, 10}};
    const std::vector<const Transform*> road = Children(terrain, "Road");
    // Four stretches and four caps (no cap on the field), each a verge under a road.
    ASSERT_EQ(road.size(), 16u);
    for (size_t i = 0; i < std::size(pieces); ++i) {
        SCOPED_TRACE(pieces[i].name);
        // Stretches come first, in pairs: the edge at 2i and the road on top of it at 2i + 1. The
        // caps follow from index 8, which puts the fourth cap's road last, at 15.
        const Transform& piece = *road[2 * i + 1];
        EXPECT_EQ(piece.GetGameObject().name, pieces[i].name);
        EXPECT_LT(glm::distance(piece.GetPosition(), pieces[i].middle), 1e-4f);
        EXPECT_FLOAT_EQ(piece.GetLocalScale().x, pieces[i].length);
        EXPECT_EQ(road[2 * i]->GetGameObject().name, std::string(pieces[i].name) + " Edge");
    }
    EXPECT_EQ(road.back()->GetGameObject().name, "Cap 4");
    ASSERT_NE(terrain.GetTransform().Find("Ground"), nullptr);
}

TEST_F(BattleTerrainTest, AGateFacesEachStartAndOneCastleTheSharedEnd) {
    const BattleTerrain& terrain = Lay(0, 1);
    const Transform* first = terrain.GetTransform().Find("Spawn Gate");
    const Transform* second = terrain.GetTransform().Find("Spawn Gate 2");
    const Transform* keep = terrain.GetTransform().Find("Castle");
    ASSERT_TRUE(first && second && keep);
    EXPECT_EQ(terrain.GetTransform().Find("Castle 2"), nullptr) << "both paths end at the same castle";
    // Local +x runs along the road: out of the gate, into the castle.
    EXPECT_LT(glm::distance(first->TransformDirection({1, 0, 0}), glm::vec3(1, 0, 0)), 1e-4f);
    // The side path comes from z -10 towards 0, so its gate looks along +z. The castle turns the
    // same way, as the last stretch runs from z 0 to 8.
    EXPECT_LT(glm::distance(second->TransformDirection({1, 0, 0}), glm::vec3(0, 0, 1)), 1e-4f);
    EXPECT_LT(glm::distance(keep->GetPosition(), glm::vec3(12, 0, 8)), 1e-4f);
    EXPECT_LT(glm::distance(keep->TransformDirection({1, 0, 0}), glm::vec3(0, 0, 1)), 1e-4f);
}

TEST_F(BattleTerrainTest, StrewnSceneryKeepsOffTheRoadAndTheFieldAndLeavesTheBattlesRandomAlone) {
    // The value drawn straight after seeding must be the same with and without a terrain laid in
    // between, so strewing 40 pieces may not advance the shared random state.
    Random::InitState(7);
    const float expected = Random::Value();
    Random::InitState(7);
    const BattleTerrain& terrain = Lay(40, 3);
    EXPECT_EQ(Random::Value(), expected);
    const std::vector<const Transform*> pieces = Children(terrain, "Scenery");
    // Fewer than the 40 requested may stand, as the road and the field take up room.
    EXPECT_GT(pieces.size(), 20u);
    for (const Transform* piece : pieces) {
        const glm::vec3 at = piece->GetPosition();
        SCOPED_TRACE(std::to_string(at.x) + ", " + std::to_string(at.z));
        // The strip reaches 1.5 beyond the road's ends at x -12 and 12, and 2.9 to either side of
        // its middle line.
        EXPECT_FALSE(std::abs(at.z) < 2.9f && at.x > -13.5f && at.x < 13.5f) << "on the road or the field";
        EXPECT_FALSE(std::abs(at.x - 12) < 2.9f && at.z > -11.5f && at.z < 13.0f) << "on the side road or the castle";
        EXPECT_GE(at.x, terrain.sceneryMin.x);
        // The scenery bounds are two-dimensional: their y component limits the world's z.
        EXPECT_LE(at.z, terrain.sceneryMax.y);
    }
}

// Where the pieces strewn by `seed` over an empty map stand, in a scene of their own.
std::vector<glm::vec3> StrewnOverAnEmptyMap(int seed) {
    test::PathTestScene scene;
    GameObject& tree = GameObject::Create("Tree");
    BattleTerrain& terrain = scene.Add<BattleTerrain>("Terrain", [&](BattleTerrain& made) {
        made.scenery = {&tree};
        made.sceneryCount = 15;
        made.scenerySeed = seed;
    });
    std::vector<glm::vec3> placed;
    if (const Transform* holder = terrain.GetTransform().Find("Scenery"))
        for (size_t i = 0; i < holder->ChildCount(); ++i) placed.push_back(holder->GetChild(i).GetPosition());
    return placed;
}

TEST(BattleTerrainScatterTest, TheSameSeedStrewsTheSameSceneryAndAnotherSeedOther) {
    const std::vector<glm::vec3> first = StrewnOverAnEmptyMap(5);
    EXPECT_EQ(first.size(), 15u) << "an empty map has room for every piece";
    // The comparison is exact, without a tolerance: equal seeds must repeat the same draws in the
    // same order.
    EXPECT_EQ(StrewnOverAnEmptyMap(5), first);
    EXPECT_NE(StrewnOverAnEmptyMap(6), first);
}

}  // namespace
}  // namespace citadel
