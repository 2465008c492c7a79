/*
 * Checks the node grid that GridNodeGenerator::GenerateNode lays over a platform: positions, cell
 * counts, links with their costs, blocked cells, and the inputs that yield an empty graph. A test
 * places a platform in the fixture's scene, adjusts its transform or surroundings, and then
 * inspects the returned graph. GenerateNode is called statically, so the diagonal setting has to
 * be put in place beforehand through a generator component.
 */
#include "battle/field/GridNodeGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "battle/field/PathTestScene.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Transform.h"

namespace citadel {
namespace {

class GridNodeGeneratorTest : public ::testing::Test {
protected:
    // The flag is passed to Add ahead of Init, and this must run before GenerateNode for the
    // setting to count.
    void SetDiagonal(bool diagonal) {
        scene.Add<GridNodeGenerator>("Generator", [&](GridNodeGenerator& g) { g.connectDiagonalNeighbour = diagonal; })
            .Init();
    }
    // GoogleTest builds a new fixture for each test, so objects don't carry over between tests,
    // though they do between passes of a loop.
    test::PathTestScene scene;
};

TEST_F(GridNodeGeneratorTest, OneNodePerCellAtTheCellCentresTurnedWithThePlatform) {
    PlatformTD& platform = scene.Platform({10, 1, 0}, 3, 2, 2.0f);
    platform.GetTransform().SetRotation(EulerDegrees(0, 90, 0));
    const NodeGraph graph = GridNodeGenerator::GenerateNode(platform, 2.0f);
    ASSERT_EQ(graph.size(), 6u);
    // Local cell centres x in {-2, 0, 2}, z in {-1, 1}; a quarter turn about y takes (x, z) to (z, -x).
    const glm::vec3 expected[] = {{9, 1, 2}, {9, 1, 0}, {9, 1, -2}, {11, 1, 2}, {11, 1, 0}, {11, 1, -2}};
    // Order matters here: x runs fastest, then z, and the ID equals the index. Node 0 has local
    // centre (-2, -1), which turns to (-1, 2) and lands at (9, 1, 2).
    for (size_t i = 0; i < graph.size(); ++i) {
        EXPECT_EQ(graph[i].ID, static_cast<int>(i));
        EXPECT_LT(glm::distance(graph[i].pos, expected[i]), 1e-4f) << i;
        EXPECT_TRUE(graph[i].walkable);
    }
}

TEST_F(GridNodeGeneratorTest, CellCountsRoundFromTheScale) {
    PlatformTD& platform = scene.Platform({0, 0, 0}, 1, 1, 1.0f);
    // 4.4 / 1.5 is about 2.93, which truncation would make 2; 0.2 / 1.5 is about 0.13, which would
    // round to no cells without the minimum.
    platform.GetTransform().SetLocalScale({4.4f, 1, 0.2f});
    EXPECT_EQ(GridNodeGenerator::GenerateNode(platform, 1.5f).size(), 3u) << "4.4 / 1.5 rounds to 3, 0.2 to at least 1";
}

TEST_F(GridNodeGeneratorTest, NeighboursAndHorizontalCosts) {
    struct Case {
        const char* name;
        bool diagonal;
        // Row by row, node 0 is a corner and node 4 (1 * 3 + 1) the centre.
        int node;  // on a 3 x 3 grid of cell 2
        size_t neighbours;
    };
    const Case cases[] = {
        {"corner with diagonals", true, 0, 3},
        {"centre with diagonals", true, 4, 8},
        {"corner without", false, 0, 2},
        {"centre without", false, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDiagonal(c.diagonal);
        PlatformTD& platform = scene.Platform({0, 0, 0}, 3, 3, 2.0f);
        // A step along the slope covers 2 * cos 20, about 1.88, on the ground, so a cost of 2
        // would fail.
        platform.GetTransform().SetRotation(EulerDegrees(20, 0, 0));  // a slope: heights differ, costs must not
        const NodeGraph graph = GridNodeGenerator::GenerateNode(platform, 2.0f);
        ASSERT_GT(std::abs(graph.front().pos.y - graph.back().pos.y), 0.5f) << "the slope is real";
        const NodeTD& node = graph[static_cast<size_t>(c.node)];
        ASSERT_EQ(node.neighbourNode.size(), c.neighbours);
        // The two lists run in parallel: entry k of one belongs to entry k of the other.
        ASSERT_EQ(node.neighbourCost.size(), c.neighbours);
        for (size_t k = 0; k < c.neighbours; ++k) {
            const NodeTD& other = graph[static_cast<size_t>(node.neighbourNode[k])];
            const float dx = other.pos.x - node.pos.x;
            const float dz = other.pos.z - node.pos.z;
            EXPECT_NEAR(node.neighbourCost[k], std::sqrt(dx * dx + dz * dz), 1e-4f);
        }
    }
}

TEST_F(GridNodeGeneratorTest, ObstaclesOnTheTowerLayerBlockTheirCell) {
    // The cell centres are at x = -1, 0 and 1, so the middle cell holds nothing but the platform
    // itself.
    PlatformTD& platform = scene.Platform({0, 0, 0}, 3, 1, 1.0f);
    scene.Obstacle({-1, 0, 0});                           // a tower in the first cell
    scene.Obstacle({1, 0, 0}, Citadel::GetLayerCreep());  // a creep does not block
    const NodeGraph graph = GridNodeGenerator::GenerateNode(platform, 1.0f);
    ASSERT_EQ(graph.size(), 3u);
    EXPECT_FALSE(graph[0].walkable);
    EXPECT_TRUE(graph[1].walkable) << "the platform's own collider is no obstacle";
    EXPECT_TRUE(graph[2].walkable);
}

TEST_F(GridNodeGeneratorTest, NonPositiveGridSizeIsReported) {
    LogCapture log;
    PlatformTD& platform = scene.Platform({0, 0, 0}, 2, 2, 1.0f);
    EXPECT_TRUE(GridNodeGenerator::GenerateNode(platform, 0.0f).empty());
    EXPECT_TRUE(log.Contains("GridNodeGenerator: platform Platform: grid size 0 is not positive"));
}

// A million tiles a side took gigabytes; the limit is on the tiles, whichever way the platform is long.
TEST_F(GridNodeGeneratorTest, APlatformOfTooManyTilesGetsNone) {
    PlatformTD& platform = scene.Platform({0, 0, 0}, 1, 1, 1.0f);
    const struct {
        glm::vec3 scale;
        size_t nodes;
    } cases[] = {
        {{256, 1, 256}, 65536}, {{65536, 1, 1}, 65536}, {{257, 1, 256}, 0}, {{1e6f, 1, 1e6f}, 0}, {{3e38f, 1, 1}, 0}};
    // 256 x 256 and 65536 x 1 sit exactly on the limit, while 257 x 256 is 65792. The last two are
    // far too large for a 32-bit count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale.x);
        // A new capture per case keeps an earlier case's message from satisfying this one.
        LogCapture log;
        platform.GetTransform().SetLocalScale(c.scale);
        EXPECT_EQ(GridNodeGenerator::GenerateNode(platform, 1.0f).size(), c.nodes);
        EXPECT_EQ(log.Contains("makes more than 65536 tiles; the platform gets none"), c.nodes == 0);
    }
}

}  // namespace
}  // namespace citadel
