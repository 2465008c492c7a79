/*
 * Checks route search over a graph of grid nodes: smoothing a route, picking the nearest node, and
 * searching from node to node. A queued search goes through PathFinder::GetPath, which hands its
 * route to a callback, possibly many frames later, while PathFinder::ForceSearch returns its route
 * directly. The fixture builds square graphs, blocks cells by clearing `walkable`, and uses the
 * forced search to cross-check the queued one. Smoothing and the per-frame node budget are
 * settings of the scene's finder, so a test that depends on them sets them before it makes its
 * request.
 */
#include "battle/field/PathFinder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "battle/field/GridNodeGenerator.h"
#include "battle/field/PathTestScene.h"
#include "battle/field/RouteClearance.h"
#include "platform/engine/LogCapture.h"

namespace citadel {
namespace {

using Points = std::vector<glm::vec3>;

struct SmoothCase {
    const char* name;
    _PathSmoothing smoothing;
    Points in;
    Points out;
};

TEST(PathFinderSmoothing, SmoothsInteriorPointsFrontToBack) {
    // An interior point becomes the mean of its predecessor, itself and its successor: (0,0,0),
    // (3,0,0) and (3,0,3) add up to (6,0,3), which gives (2,0,1). In the four-point case the third
    // point averages (3,0,0), (6,0,0) and (6,0,3) to (5,0,1). End points are kept, so a route of
    // two points or none has nothing to average.
    const SmoothCase cases[] = {
        {"three points", _PathSmoothing::On, {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}}, {{0, 0, 0}, {2, 0, 1}, {3, 0, 3}}},
        {"each point uses the smoothed one before it",
         _PathSmoothing::On,
         {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {6, 0, 3}},
         {{0, 0, 0}, {3, 0, 0}, {5, 0, 1}, {6, 0, 3}}},
        {"two points stay", _PathSmoothing::On, {{0, 0, 0}, {3, 0, 3}}, {{0, 0, 0}, {3, 0, 3}}},
        {"empty stays", _PathSmoothing::On, {}, {}},
        {"off leaves the route",
         _PathSmoothing::Off,
         {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}},
         {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}}},
    };
    test::PathTestScene scene;
    for (const SmoothCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SmoothPath is static and takes no smoothing argument, so the choice reaches it through
        // the scene's finder. It is set for each case because the finder is shared by the whole
        // loop.
        scene.finder.pathSmoothing = c.smoothing;
        const Points smoothed = PathFinder::SmoothPath(c.in);
        // A fatal check, because the loop below indexes both lists by the same counter.
        ASSERT_EQ(smoothed.size(), c.out.size());
        for (size_t i = 0; i < smoothed.size(); ++i) EXPECT_LT(glm::distance(smoothed[i], c.out[i]), 1e-5f) << i;
    }
}

TEST(PathFinderNearest, ModesChooseAmongAllWalkableOrBlockedNodes) {
    NodeGraph graph(4);
    const glm::vec3 positions[] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {3, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        graph[static_cast<size_t>(i)].ID = i;
        graph[static_cast<size_t>(i)].pos = positions[i];
    }
    // Nodes 1 and 2 share one position and differ only in this flag, so the same query point can
    // tell the modes apart.
    graph[1].walkable = false;
    struct Case {
        const char* name;
        int mode;
        glm::vec3 point;
        int expected;  // -1: none
    };
    // From x = 1.2 nodes 1 and 2 are both 0.2 away: mode 0 keeps the first, mode 1 must drop it
    // and answer 2. From x = 2.9 node 3 is just 0.1 away but walkable, so mode 2 has to go back
    // 1.9 to node 1.
    const Case cases[] = {
        {"any node, first of equals", 0, {1.2f, 0, 0}, 1},
        {"walkable skips the blocked one", 1, {1.2f, 0, 0}, 2},
        {"blocked nodes only", 2, {2.9f, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NodeTD* nearest = PathFinder::GetNearestNode(c.point, graph, c.mode);
        ASSERT_NE(nearest, nullptr);
        EXPECT_EQ(nearest->ID, c.expected);
    }
    EXPECT_EQ(PathFinder::GetNearestNode({0, 0, 0}, graph)->ID, 0) << "two arguments: walkable nodes";
    // With no blocked node left, mode 2 has no candidate and answers null, as an empty graph does.
    // Callers have to check the pointer before using it.
    for (NodeTD& node : graph) node.walkable = true;
    EXPECT_EQ(PathFinder::GetNearestNode({0, 0, 0}, graph, 2), nullptr);
    NodeGraph empty;
    EXPECT_EQ(PathFinder::GetNearestNode({0, 0, 0}, empty, 0), nullptr);
}

// A square platform graph of `cells` x `cells` one-unit cells centred on the origin, without diagonals unless
// asked, so routes are easy to reason about.
class PathFinderTest : public ::testing::Test {
protected:
    std::shared_ptr<NodeGraph> Grid(int cells, bool diagonal = false) {
        // GenerateNode is static and is not handed this generator, so the generator with the
        // wanted diagonal setting is added and initialised before the graph is made.
        GridNodeGenerator& generator = scene.Add<GridNodeGenerator>(
            "Generator", [&](GridNodeGenerator& g) { g.connectDiagonalNeighbour = diagonal; });
        generator.Init();
        PlatformTD& platform = scene.Platform({0, 0, 0}, cells, cells, 1.0f);
        return std::make_shared<NodeGraph>(GridNodeGenerator::GenerateNode(platform, 1.0f));
    }
    // Nodes are stored row after row: with 5 cells a side, (4, 0) is index 4 and (0, 4) is index
    // 20. Both coordinates must stay below `cells`; an x of 5 would land in the next row.
    static int At(int cells, int x, int z) { return z * cells + x; }
    // Blocks column x except the cell at row `gapZ` (none when -1).
    static void Wall(NodeGraph& graph, int cells, int x, int gapZ) {
        for (int z = 0; z < cells; ++z)
            if (z != gapZ) graph[static_cast<size_t>(At(cells, x, z))].walkable = false;
    }
    // Requests a search whose result lands in `out`.
    static void Request(NodeGraph& graph, const std::shared_ptr<NodeGraph>& shared, int from, int to,
                        std::optional<Points>& out) {
        // The callback keeps a reference to `out`, which must therefore outlive the search. An
        // `out` without a value means nothing was delivered yet; an empty list means the search
        // ended without a route.
        PathFinder::GetPath(graph[static_cast<size_t>(from)], graph[static_cast<size_t>(to)], shared,
                            [&out](Points route) { out = std::move(route); });
    }
    // A fresh search at once: a search that left its state behind would answer differently.
    static Points Fresh(NodeGraph& graph, int from, int to) {
        return PathFinder::ForceSearch(graph[static_cast<size_t>(from)], graph[static_cast<size_t>(to)], nullptr,
                                       graph);
    }

    test::PathTestScene scene;
};

TEST_F(PathFinderTest, FindsTheRouteAroundAWallAndLeavesNothingBehind) {
    // Smoothing would pull interior points off the cell centres, and the check for one-unit steps
    // below would fail.
    scene.finder.pathSmoothing = _PathSmoothing::Off;
    auto graph = Grid(5);
    Wall(*graph, 5, 2, 4);  // the only way across is the top row
    std::optional<Points> route;
    Request(*graph, graph, At(5, 0, 0), At(5, 4, 0), route);
    scene.RunSearches();
    ASSERT_TRUE(route.has_value());
    ASSERT_FALSE(route->empty());
    EXPECT_EQ(route->front(), (*graph)[static_cast<size_t>(At(5, 0, 0))].pos);
    EXPECT_EQ(route->back(), (*graph)[static_cast<size_t>(At(5, 4, 0))].pos);
    EXPECT_EQ(route->size(), 13u) << "4 up, 4 across, 4 down: the shortest way through the gap";
    for (size_t i = 1; i < route->size(); ++i)
        EXPECT_NEAR(glm::distance((*route)[i - 1], (*route)[i]), 1.0f, 1e-5f) << "neighbouring cells only";
    // The forced search uses the very nodes the queued search has just worked on, so an equal
    // route shows that it does not depend on what that search left in them.
    EXPECT_EQ(Fresh(*graph, At(5, 0, 0), At(5, 4, 0)), *route);
    EXPECT_FALSE(scene.finder.searching);
}

TEST_F(PathFinderTest, DiagonalsShortenTheRoute) {
    scene.finder.pathSmoothing = _PathSmoothing::Off;
    auto graph = Grid(4, true);
    std::optional<Points> route;
    // Three diagonal steps touch 4 nodes. With straight steps alone the same trip takes six steps
    // and 7 nodes.
    Request(*graph, graph, At(4, 0, 0), At(4, 3, 3), route);
    scene.RunSearches();
    ASSERT_TRUE(route.has_value());
    EXPECT_EQ(route->size(), 4u) << "straight along the diagonal";
}

// Blocked cells that a corner step would pass between or beside. Cells are (x, z); routes are node counts, 0 for
// none.
struct CornerCase {
    const char* name;
    int cells;
    std::vector<std::pair<int, int>> blocked;
    std::pair<int, int> from;
    std::pair<int, int> to;
    size_t routeNodes;
};

TEST_F(PathFinderTest, CornerStepsNeverPassABlockedCell) {
    // In the third case (1, 0) is blocked, so the direct step from (0, 0) to (1, 1) would brush
    // it; the route goes by way of (0, 1) and counts 3 nodes instead of 2. In the second case both
    // cells beside that step are blocked and the start is shut in.
    const CornerCase cases[] = {
        {"a diagonal line of walls is a wall", 5, {{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}}, {0, 0}, {4, 4}, 0},
        {"no squeeze between two blocked cells", 3, {{1, 0}, {0, 1}}, {0, 0}, {1, 1}, 0},
        {"no corner cut past one blocked cell", 3, {{1, 0}}, {0, 0}, {1, 1}, 3},
        {"open corners are cut", 3, {}, {0, 0}, {2, 2}, 3},
    };
    scene.finder.pathSmoothing = _PathSmoothing::Off;
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new graph for each case, so that cells blocked for one case do not carry over to the
        // next.
        auto graph = Grid(c.cells, true);
        NodeGraph& nodes = *graph;
        for (auto [x, z] : c.blocked) nodes[static_cast<size_t>(At(c.cells, x, z))].walkable = false;
        const int from = At(c.cells, c.from.first, c.from.second);
        const int to = At(c.cells, c.to.first, c.to.second);
        std::optional<Points> queued;
        Request(nodes, graph, from, to, queued);
        scene.RunSearches();
        ASSERT_TRUE(queued.has_value());
        const Points forced =
            PathFinder::ForceSearch(nodes[static_cast<size_t>(from)], nodes[static_cast<size_t>(to)], nullptr, nodes);
        EXPECT_EQ(forced, *queued);
        EXPECT_EQ(queued->size(), c.routeNodes);
        // Counting from 1 pairs a point with the one before it and also skips an empty route, for
        // which an unsigned `size() - 1` would wrap around.
        for (size_t i = 1; i < queued->size(); ++i) {
            const glm::vec3 a = (*queued)[i - 1];
            const glm::vec3 b = (*queued)[i];
            for (const NodeTD& node : nodes) {
                if (node.walkable) continue;
                EXPECT_TRUE(RouteClearance::IsSegmentClearOf(nodes, a, b, node.ID)) << "step " << i;
            }
        }
    }
}

// Around the inside of a corner the mean of three points would bring creeps walking beside the route into the
// blocked cell: the point moves only half way there.
TEST_F(PathFinderTest, SmoothingKeepsTheCreepsClearanceFromBlockedCells) {
    auto graph = Grid(3);
    NodeGraph& nodes = *graph;
    nodes[static_cast<size_t>(At(3, 0, 1))].walkable = false;
    // In x and z the route runs (-1, -1), (0, -1), (0, 0) around the blocked cell at (-1, 0). The
    // mean moves the middle point to (-1/3, -2/3); half way there is (-1/6, -5/6).
    const Points corner{nodes[0].pos, nodes[1].pos, nodes[static_cast<size_t>(At(3, 1, 1))].pos};
    const Points plain = PathFinder::SmoothPath(corner);
    EXPECT_FALSE(RouteClearance::IsSegmentClear(nodes, plain[1], plain[2])) << "the mean cuts in";
    // Clearance is considered only when the nodes are passed in; the call above without them gives
    // the plain mean.
    const Points kept = PathFinder::SmoothPath(corner, &nodes);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_LT(glm::distance(kept[1], (corner[1] + plain[1]) * 0.5f), 1e-5f) << "half way";
    EXPECT_TRUE(RouteClearance::IsSegmentClear(nodes, kept[0], kept[1]));
    EXPECT_TRUE(RouteClearance::IsSegmentClear(nodes, kept[1], kept[2]));
    nodes[static_cast<size_t>(At(3, 0, 1))].walkable = true;
    EXPECT_EQ(PathFinder::SmoothPath(corner, &nodes), plain) << "nothing in the way: the full mean";
}

TEST_F(PathFinderTest, NoRouteDeliversAnEmptyList) {
    auto graph = Grid(4);
    Wall(*graph, 4, 1, -1);
    std::optional<Points> route;
    Request(*graph, graph, At(4, 0, 0), At(4, 3, 0), route);
    scene.RunSearches();
    // The callback must run even when there is no route, or a waiting caller would never learn
    // that the search is over.
    ASSERT_TRUE(route.has_value());
    EXPECT_TRUE(route->empty());
    (*graph)[static_cast<size_t>(At(4, 1, 2))].walkable = true;
    // Two steps up, three across and two down touch 8 nodes.
    EXPECT_EQ(Fresh(*graph, At(4, 0, 0), At(4, 3, 0)).size(), 8u) << "through the opened cell";
}

TEST_F(PathFinderTest, StartEqualToEndIsARouteOfOnePoint) {
    auto graph = Grid(3);
    std::optional<Points> route;
    Request(*graph, graph, 4, 4, route);
    scene.RunSearches();
    ASSERT_TRUE(route.has_value());
    EXPECT_EQ(*route, Points{(*graph)[4].pos});
}

TEST_F(PathFinderTest, FrameBudgetSpreadsASearchAndQueuesTheNext) {
    // The shortest route between opposite corners of a 10 x 10 grid already has 19 nodes, so a
    // budget of 5 cannot finish the search within the request itself.
    scene.finder.ScanNodeLimitPerFrame = 5;
    auto graph = Grid(10);
    std::optional<Points> first;
    std::optional<Points> second;
    std::vector<int> order;
    PathFinder::GetPath((*graph)[0], (*graph)[99], graph, [&](Points route) {
        first = std::move(route);
        order.push_back(1);
    });
    PathFinder::GetPath((*graph)[9], (*graph)[90], graph, [&](Points route) {
        second = std::move(route);
        order.push_back(2);
    });
    // The first request starts searching inside GetPath, without waiting for a frame, so only the
    // second one is in the queue.
    EXPECT_TRUE(scene.finder.searching);
    EXPECT_FALSE(first.has_value()) << "more nodes than one frame's budget";
    EXPECT_EQ(scene.finder.searchQueueList.size(), 1u) << "the second request waits";
    int frames = 0;
    // The frame limit ends the loop if the search never delivers; the test then fails instead of
    // hanging.
    while (!first && frames < 200) {
        scene.engine.Frame(test::kFrame);
        ++frames;
    }
    EXPECT_GT(frames, 2);
    EXPECT_FALSE(second.has_value()) << "the second search starts only after the first delivered";
    scene.RunSearches();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(first->empty());
    EXPECT_FALSE(second->empty());
}

TEST_F(PathFinderTest, ForceSearchAvoidsTheBlockedNodeAndLeavesAPausedSearchAlone) {
    scene.finder.ScanNodeLimitPerFrame = 3;
    auto graph = Grid(6);
    std::optional<Points> queued;
    // The search from corner to corner is left half done on purpose: the forced searches below run
    // over the same nodes while it is paused.
    Request(*graph, graph, 0, 35, queued);
    ASSERT_TRUE(scene.finder.searching);

    NodeGraph& nodes = *graph;
    const Points direct = PathFinder::ForceSearch(nodes[0], nodes[5], nullptr, nodes);
    EXPECT_EQ(direct.size(), 6u);
    // The node to avoid is passed by pointer and applies to this call. With node 2 closed the
    // shortest way is 0, 1, 7, 8, 9, 3, 4, 5, through the second row.
    const Points around = PathFinder::ForceSearch(nodes[0], nodes[5], &nodes[2], nodes);
    ASSERT_FALSE(around.empty());
    for (const glm::vec3& point : around) EXPECT_GT(glm::distance(point, nodes[2].pos), 0.5f);
    EXPECT_TRUE(PathFinder::ForceSearch(nodes[0], nodes[5], &nodes[5], nodes).empty()) << "blocked end";
    EXPECT_TRUE(PathFinder::ForceSearch(nodes[0], nodes[5], &nodes[0], nodes).empty()) << "blocked start";

    scene.RunSearches();
    ASSERT_TRUE(queued.has_value());
    EXPECT_EQ(queued->size(), 11u) << "the paused search still finds the shortest route";
    EXPECT_EQ(Fresh(nodes, 0, 35).size(), 11u);
}

TEST_F(PathFinderTest, DisablingMidSearchQueuesTheRequestAgain) {
    scene.finder.ScanNodeLimitPerFrame = 2;
    auto graph = Grid(6);
    std::optional<Points> route;
    Request(*graph, graph, 0, 35, route);
    // Disabling must put the unfinished request back into the queue; dropping it would leave its
    // caller without an answer.
    scene.finder.SetEnabled(false);
    EXPECT_FALSE(scene.finder.searching);
    EXPECT_EQ(scene.finder.searchQueueList.size(), 1u);
    scene.finder.SetEnabled(true);
    scene.RunSearches();
    ASSERT_TRUE(route.has_value());
    EXPECT_EQ(route->size(), Fresh(*graph, 0, 35).size()) << "the search ran again from the start";
}

TEST_F(PathFinderTest, BadRequestsAreReportedNotSearched) {
    LogCapture log;
    auto graph = Grid(3);
    NodeTD outside;
    // A 3 x 3 graph holds nine nodes, so 42 cannot be the ID of one of them.
    outside.ID = 42;
    std::optional<Points> route;
    PathFinder::GetPath((*graph)[0], outside, graph, [&](Points points) { route = std::move(points); });
    // No frame has run since the request: a bad request is answered with an empty route during the
    // call itself.
    ASSERT_TRUE(route.has_value());
    EXPECT_TRUE(route->empty());
    EXPECT_TRUE(PathFinder::ForceSearch(outside, (*graph)[0], nullptr, *graph).empty());
    EXPECT_EQ(log.Count(PathFinder::badRequestText), 2u);

    // With no finder registered the callback is not called at all, unlike for a bad request.
    // `route` is reset first because it still holds the empty list from above.
    PathFinder::instance.Clear(scene.finder);
    route.reset();
    Request(*graph, graph, 0, 8, route);
    EXPECT_FALSE(route.has_value());
    EXPECT_TRUE(log.Contains(PathFinder::noPathFinderText));
}

}  // namespace
}  // namespace citadel
