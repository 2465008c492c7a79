#include "battle/field/SubPath.h"

#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "battle/field/PathTestScene.h"

namespace citadel {
namespace {

using Points = std::vector<glm::vec3>;

// A path from (-5, 0, 0) to (5, 0, 0) across a 5 x 3 platform of one-unit cells centred on the origin: the first
// route runs straight along the middle row.
class SubPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.finder.pathSmoothing = _PathSmoothing::Off;
        platform = &scene.Platform({0, 0, 0}, 5, 3, 1.0f);
        path = &scene.Path({&scene.Waypoint({-5, 0, 0}), &platform->GetGameObject(), &scene.Waypoint({5, 0, 0})});
        path->Init();
    }
    void Generate() {
        platform->InitNodeGraph(1.0f);
        scene.RunSearches();
    }
    SubPath& Crossing() { return platform->subPathList[0]; }
    NodeTD& NodeAt(glm::vec3 pos) { return *PathFinder::GetNearestNode(pos, *platform->nodeGraph, 0); }
    static bool Passes(const Points& route, glm::vec3 pos) {
        for (const glm::vec3& point : route)
            if (glm::distance(point, pos) < 0.5f) return true;
        return false;
    }
    // Counts change events of the crossing.
    int changes = 0;
    Subscription changedSub = SubPath::onPathChangedE.Subscribe([this](SubPath&) { ++changes; });

    test::PathTestScene scene;
    PlatformTD* platform = nullptr;
    PathTD* path = nullptr;
};

TEST_F(SubPathTest, InitHoldsTheMidpointUntilTheFirstRouteArrives) {
    scene.finder.ScanNodeLimitPerFrame = 1;
    platform->InitNodeGraph(1.0f);
    EXPECT_EQ(Crossing().path, Points{glm::vec3(0, 0, 0)});
    EXPECT_EQ(Crossing().startN, NodeAt({-2, 0, 0}).ID);
    EXPECT_EQ(Crossing().endN, NodeAt({2, 0, 0}).ID);
    EXPECT_EQ(changes, 0);
    scene.RunSearches();
    EXPECT_EQ(Crossing().path, (Points{{-2, 0, 0}, {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
    EXPECT_EQ(changes, 1);
}

TEST_F(SubPathTest, EndNodesAvoidBlockedCells) {
    scene.Obstacle({-2, 0, 0});
    Generate();
    EXPECT_NE(Crossing().startN, NodeAt({-2, 0, 0}).ID);
    EXPECT_FALSE(Crossing().path.empty());
    EXPECT_FALSE(Passes(Crossing().path, {-2, 0, 0}));
}

TEST_F(SubPathTest, IsNodeInPathWithinMostOfACell) {
    Generate();
    Crossing().path = {{0, 0, 0}};
    EXPECT_TRUE(Crossing().IsNodeInPath(NodeAt({0, 0, 0})));
    Crossing().path = {{0, 0, 0.8f}};
    EXPECT_TRUE(Crossing().IsNodeInPath(NodeAt({0, 0, 0}))) << "0.8 < 0.85 cells";
    Crossing().path = {{0, 0, 0.9f}};
    EXPECT_FALSE(Crossing().IsNodeInPath(NodeAt({0, 0, 0})));
    Crossing().path = {};
    EXPECT_FALSE(Crossing().IsNodeInPath(NodeAt({0, 0, 0})));
}

TEST_F(SubPathTest, BlockCheckApprovesADetourAndBuildingSwitchesToIt) {
    Generate();
    EXPECT_FALSE(platform->CheckForBlock({0.1f, 0, 0.1f}));
    NodeTD& centre = NodeAt({0, 0, 0});
    EXPECT_EQ(platform->nextBuildNode, centre.ID);
    ASSERT_FALSE(Crossing().altPath.empty());
    EXPECT_FALSE(Passes(Crossing().altPath, centre.pos));
    const Points detour = PathFinder::SmoothPath(Crossing().altPath);

    changes = 0;
    EXPECT_EQ(platform->OccupyNode({0, 0, 0}), &centre);
    EXPECT_FALSE(centre.walkable);
    EXPECT_EQ(changes, 1) << "switched at once, no search";
    EXPECT_FALSE(scene.finder.searching);
    EXPECT_EQ(Crossing().path, detour);
    EXPECT_TRUE(Crossing().altPath.empty());
    EXPECT_EQ(platform->nextBuildNode, -1);
}

TEST_F(SubPathTest, BlockCheckLeavesARouteThatDoesNotPassAlone) {
    Generate();
    EXPECT_FALSE(platform->CheckForBlock({0, 0, 1}));
    EXPECT_TRUE(Crossing().altPath.empty()) << "no alternative needed";
    changes = 0;
    platform->OccupyNode({0, 0, 1});
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Crossing().path.size(), 5u);
}

TEST_F(SubPathTest, BlockCheckRefusesCuttingTheLastWayAndConnectors) {
    Generate();
    platform->OccupyNode({0, 0, 1});
    platform->OccupyNode({0, 0, -1});
    scene.RunSearches();
    EXPECT_TRUE(platform->CheckForBlock({0, 0, 0})) << "the middle row is the last way across";
    EXPECT_EQ(platform->nextBuildNode, -1);

    // A connector lying on the platform: building within half a cell of it is refused outright.
    Crossing().connectEnd = {2, 0, 1};
    EXPECT_TRUE(platform->CheckForBlock({2.2f, 0, 1}));
}

// The ways between the connectors and the end nodes cannot be routed around: a tower beside them is refused.
TEST_F(SubPathTest, BlockCheckRefusesTheWaysOntoAndOffThePlatform) {
    Generate();
    Crossing().connectStart = {-5, 0, 3};  // the way onto the platform comes in across the corner of (-2, 1)
    EXPECT_TRUE(platform->CheckForBlock({-2, 0, 1}));
    EXPECT_FALSE(platform->CheckForBlock({-1, 0, 1}));
    EXPECT_TRUE(platform->CheckForBlock({2, 0, 0})) << "the exit node";
}

TEST_F(SubPathTest, CreepsOnAPathAcrossAPlatformWalkANarrowerLine) {
    Generate();
    path->dynamicOffset = 1;
    EXPECT_FLOAT_EQ(path->GetDynamicOffsetRange(), 0.25f) << "a quarter of a cell";
    path->dynamicOffset = 0.1f;
    EXPECT_FLOAT_EQ(path->GetDynamicOffsetRange(), 0.1f);
}

TEST_F(SubPathTest, ARefusedCheckWithdrawsTheEarlierApproval) {
    scene.Obstacle({-1, 0, 1});
    scene.Obstacle({-1, 0, -1});
    Generate();
    // Not right beside the obstacles: a detour from there would squeeze between an obstacle and the tower.
    ASSERT_FALSE(platform->CheckForBlock({1, 0, 0}));
    // The column at x = -1 has one free cell left: this check is refused and overwrites the detour with nothing.
    ASSERT_TRUE(platform->CheckForBlock({-1, 0, 0}));
    EXPECT_EQ(platform->nextBuildNode, -1);
    platform->OccupyNode({1, 0, 0});
    scene.RunSearches();
    ASSERT_FALSE(Crossing().path.empty()) << "searched anew rather than switched to the overwritten detour";
    for (const NodeTD& node : *platform->nodeGraph)
        EXPECT_TRUE(node.walkable || !Passes(Crossing().path, node.pos)) << node.ID;
}

TEST_F(SubPathTest, BuildingWithoutApprovalSearchesAnew) {
    Generate();
    scene.finder.ScanNodeLimitPerFrame = 1;
    changes = 0;
    platform->OccupyNode({0, 0, 0});
    EXPECT_EQ(changes, 0) << "the new route comes from a queued search";
    scene.RunSearches();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(Passes(Crossing().path, {0, 0, 0}));
}

TEST_F(SubPathTest, UnbuildingFreesTheNodeAndSearchesAgain) {
    Generate();
    NodeTD& centre = *platform->OccupyNode({0, 0, 0});
    scene.RunSearches();
    ASSERT_FALSE(Passes(Crossing().path, centre.pos));
    platform->UnbuildTower(centre);
    scene.RunSearches();
    EXPECT_TRUE(centre.walkable);
    EXPECT_EQ(Crossing().path.size(), 5u) << "straight again";
}

TEST_F(SubPathTest, NotWalkablePlatformIgnoresBuilding) {
    PlatformTD& plain = scene.Platform({20, 0, 0}, 2, 2, 1.0f);
    EXPECT_FALSE(plain.CheckForBlock({20, 0, 0}));
    EXPECT_EQ(plain.OccupyNode({20, 0, 0}), nullptr);
}

TEST_F(SubPathTest, ARouteArrivingAfterThePlatformIsGoneIsDropped) {
    scene.finder.ScanNodeLimitPerFrame = 1;
    platform->InitNodeGraph(1.0f);
    DestroyImmediate(platform->GetGameObject());
    scene.RunSearches();
    EXPECT_FALSE(scene.finder.searching);
    EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace citadel
