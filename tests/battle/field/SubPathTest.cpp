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

TEST_F(SubPathTest, BlockCheckFindsADetourAndTheBuildSwitchesToIt) {
    Generate();
    const BlockCheck check = platform->CheckForBlock({0.1f, 0, 0.1f});
    NodeTD& centre = NodeAt({0, 0, 0});
    EXPECT_FALSE(check.blocked);
    EXPECT_EQ(check.buildNode, centre.ID);
    ASSERT_EQ(check.altPaths.size(), 1u);
    EXPECT_EQ(check.altPaths[0].subPathID, Crossing().ID);
    EXPECT_FALSE(Passes(check.altPaths[0].path, centre.pos));
    const Points detour = PathFinder::SmoothPath(check.altPaths[0].path);

    changes = 0;
    EXPECT_EQ(platform->OccupyNode({0, 0, 0}, &check), &centre);
    EXPECT_FALSE(centre.walkable);
    EXPECT_EQ(changes, 1) << "switched at once, no search";
    EXPECT_FALSE(scene.finder.searching);
    EXPECT_EQ(Crossing().path, detour);
}

// A check only asks: approved with a detour or without one, or refused, it leaves the routes, the nodes and the
// path finder as they were.
TEST_F(SubPathTest, ABlockCheckChangesNothing) {
    Generate();
    const Points route = Crossing().path;
    std::vector<bool> walkable;
    for (const NodeTD& node : *platform->nodeGraph) walkable.push_back(node.walkable);
    changes = 0;
    struct Case {
        const char* name;
        glm::vec3 tile;
        bool blocked;
    };
    for (const Case& c : {Case{"a detour", {0, 0, 0}, false}, Case{"off the route", {0, 0, 1}, false},
                          Case{"the entry node", {-2, 0, 0}, true}, Case{"the exit node", {2, 0, 0}, true}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform->CheckForBlock(c.tile).blocked, c.blocked);
        EXPECT_EQ(Crossing().path, route);
        std::vector<bool> after;
        for (const NodeTD& node : *platform->nodeGraph) after.push_back(node.walkable);
        EXPECT_EQ(after, walkable);
        EXPECT_EQ(changes, 0);
        EXPECT_FALSE(scene.finder.searching);
        EXPECT_TRUE(scene.finder.searchQueueList.empty());
    }
}

// The routes a check found hold for its own node only: a build elsewhere searches anew.
TEST_F(SubPathTest, ABuildTakesOnlyTheRoutesOfItsOwnTilesCheck) {
    Generate();
    const BlockCheck centre = platform->CheckForBlock({0, 0, 0});
    ASSERT_EQ(centre.altPaths.size(), 1u);
    scene.finder.ScanNodeLimitPerFrame = 1;
    changes = 0;
    platform->OccupyNode({1, 0, 0}, &centre);
    EXPECT_EQ(changes, 0) << "not switched to the centre's detour";
    scene.RunSearches();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(Passes(Crossing().path, {1, 0, 0}));
    EXPECT_TRUE(NodeAt({0, 0, 0}).walkable);
}

TEST_F(SubPathTest, BlockCheckLeavesARouteThatDoesNotPassAlone) {
    Generate();
    const BlockCheck check = platform->CheckForBlock({0, 0, 1});
    EXPECT_FALSE(check.blocked);
    EXPECT_TRUE(check.altPaths.empty()) << "no alternative needed";
    changes = 0;
    platform->OccupyNode({0, 0, 1}, &check);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Crossing().path.size(), 5u);
}

TEST_F(SubPathTest, BlockCheckRefusesCuttingTheLastWayAndConnectors) {
    Generate();
    platform->OccupyNode({0, 0, 1});
    platform->OccupyNode({0, 0, -1});
    scene.RunSearches();
    const BlockCheck check = platform->CheckForBlock({0, 0, 0});
    EXPECT_TRUE(check.blocked) << "the middle row is the last way across";
    EXPECT_EQ(check.buildNode, -1);
    EXPECT_TRUE(check.altPaths.empty());

    // A connector lying on the platform: building within half a cell of it is refused outright.
    Crossing().connectEnd = {2, 0, 1};
    EXPECT_TRUE(platform->CheckForBlock({2.2f, 0, 1}).blocked);
}

// The ways between the connectors and the end nodes cannot be routed around: a tower beside them is refused.
TEST_F(SubPathTest, BlockCheckRefusesTheWaysOntoAndOffThePlatform) {
    Generate();
    Crossing().connectStart = {-5, 0, 3};  // the way onto the platform comes in across the corner of (-2, 1)
    EXPECT_TRUE(platform->CheckForBlock({-2, 0, 1}).blocked);
    EXPECT_FALSE(platform->CheckForBlock({-1, 0, 1}).blocked);
    EXPECT_TRUE(platform->CheckForBlock({2, 0, 0}).blocked) << "the exit node";
}

TEST_F(SubPathTest, CreepsOnAPathAcrossAPlatformWalkANarrowerLine) {
    Generate();
    path->dynamicOffset = 1;
    EXPECT_FLOAT_EQ(path->GetDynamicOffsetRange(), 0.25f) << "a quarter of a cell";
    path->dynamicOffset = 0.1f;
    EXPECT_FLOAT_EQ(path->GetDynamicOffsetRange(), 0.1f);
}

TEST_F(SubPathTest, ARefusedCheckLeavesAnEarlierApprovalWhole) {
    scene.Obstacle({-1, 0, 1});
    scene.Obstacle({-1, 0, -1});
    Generate();
    // Not right beside the obstacles: a detour from there would squeeze between an obstacle and the tower.
    const BlockCheck approved = platform->CheckForBlock({1, 0, 0});
    ASSERT_FALSE(approved.blocked);
    ASSERT_EQ(approved.altPaths.size(), 1u);
    // The column at x = -1 has one free cell left: this check is refused.
    ASSERT_TRUE(platform->CheckForBlock({-1, 0, 0}).blocked);
    changes = 0;
    platform->OccupyNode({1, 0, 0}, &approved);
    EXPECT_EQ(changes, 1) << "switched at once to the approved detour";
    EXPECT_EQ(Crossing().path, PathFinder::SmoothPath(approved.altPaths[0].path, platform->nodeGraph.get()));
    ASSERT_FALSE(Crossing().path.empty());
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
    const BlockCheck check = plain.CheckForBlock({20, 0, 0});
    EXPECT_FALSE(check.blocked);
    EXPECT_EQ(check.buildNode, -1);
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
