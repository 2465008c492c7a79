// Route searches on a 100 x 100 node graph, open and walled into a serpentine maze: the game's path finder (queued
// search with an unlimited frame budget, so it completes inside the request and includes smoothing, and the
// immediate ForceSearch) side by side with Boost.Graph's astar_search over the same links. Each reports the route's
// length; the Boost run fails unless its route is exactly as long as the game's.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

// Boost.Graph's edge iterator holds an optional that GCC 12's optimiser takes for uninitialised when the graph is
// copied; the warning is about the library's code, not this program's.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#pragma GCC diagnostic pop
#include <glm/geometric.hpp>

#include "battle/core/Citadel.h"
#include "battle/field/GridNodeGenerator.h"
#include "battle/field/PathFinder.h"
#include "battle/field/PlatformTD.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace citadel {
namespace {

constexpr int kCells = 100;

int At(int x, int z) { return z * kCells + x; }

// Walls on every fourth column, open alternately at the far and the near edge: the route winds the whole grid.
void CarveMaze(NodeGraph& graph) {
    for (int x = 2; x < kCells; x += 4) {
        const int gap = (x / 4) % 2 == 0 ? kCells - 1 : 0;
        for (int z = 0; z < kCells; ++z)
            if (z != gap) graph[static_cast<size_t>(At(x, z))].walkable = false;
    }
}

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, float>>;
using Vertex = BoostGraph::vertex_descriptor;

// The steps the game's search may take, as Boost links: between walkable nodes, corners only past open sides.
BoostGraph ToBoost(const NodeGraph& graph) {
    BoostGraph links(graph.size());
    for (const NodeTD& node : graph) {
        if (!node.walkable) continue;
        for (size_t k = 0; k < node.neighbourNode.size(); ++k) {
            const auto next = static_cast<size_t>(node.neighbourNode[k]);
            if (!graph[next].walkable) continue;
            const std::array<int, 2> sides = node.neighbourSides[k];
            if (sides[0] >= 0 &&
                !(graph[static_cast<size_t>(sides[0])].walkable && graph[static_cast<size_t>(sides[1])].walkable))
                continue;
            boost::add_edge(static_cast<Vertex>(node.ID), next, node.neighbourCost[k], links);
        }
    }
    return links;
}

float RouteLength(const std::vector<glm::vec3>& route) {
    float length = 0;
    for (size_t i = 1; i < route.size(); ++i) length += glm::distance(route[i - 1], route[i]);
    return length;
}

// One engine and one scene for the whole program, with the path finder of the scene and both graphs.
struct Field {
    Engine engine;
    std::shared_ptr<NodeGraph> open;
    std::shared_ptr<NodeGraph> maze;
    BoostGraph openLinks;
    BoostGraph mazeLinks;
    PathFinder* finder = nullptr;

    Field() {
        engine.Scenes().CreateScene("Bench");
        finder = &GameObject::Create("PathFinder").AddComponent<PathFinder>();
        finder->ScanNodeLimitPerFrame = std::numeric_limits<int32_t>::max();
        finder->Init();
        GameObject& platform = GameObject::Create("Platform");
        platform.layer = Citadel::GetLayerPlatform();
        platform.GetTransform().SetLocalScale({kCells, 1, kCells});
        PlatformTD& walkable = platform.AddComponent<PlatformTD>();
        open = std::make_shared<NodeGraph>(GridNodeGenerator::GenerateNode(walkable, 1.0f));
        maze = std::make_shared<NodeGraph>(*open);
        CarveMaze(*maze);
        openLinks = ToBoost(*open);
        mazeLinks = ToBoost(*maze);
    }
    static Field& Get() {
        static Field field;
        return field;
    }
};

// Boost's documented way to end a search at the goal: its visitor throws when the goal is examined.
struct FoundGoal {};
struct GoalVisitor : boost::default_astar_visitor {
    Vertex goal;
    explicit GoalVisitor(Vertex goal) : goal(goal) {}
    void examine_vertex(Vertex vertex, const BoostGraph&) const {
        if (vertex == goal) throw FoundGoal{};
    }
};

struct StraightDistance : boost::astar_heuristic<BoostGraph, float> {
    const NodeGraph* graph;
    glm::vec3 goal;
    StraightDistance(const NodeGraph& graph, Vertex goal) : graph(&graph), goal(graph[goal].pos) {}
    float operator()(Vertex vertex) const { return glm::distance((*graph)[vertex].pos, goal); }
};

// The maps Boost fills, made once and handed to every search, as a caller that searches often would.
struct BoostMaps {
    std::vector<Vertex> predecessor;
    std::vector<float> distance;
    std::vector<float> cost;
    std::vector<boost::default_color_type> color;
    explicit BoostMaps(size_t count) : predecessor(count), distance(count), cost(count), color(count) {}
};

// The route's length, or a negative number when there is none.
float BoostAStar(const BoostGraph& links, const NodeGraph& graph, BoostMaps& maps, Vertex start, Vertex end) {
    const auto index = boost::get(boost::vertex_index, links);
    try {
        boost::astar_search(links, start, StraightDistance(graph, end),
                            boost::predecessor_map(boost::make_iterator_property_map(maps.predecessor.begin(), index))
                                .distance_map(boost::make_iterator_property_map(maps.distance.begin(), index))
                                .rank_map(boost::make_iterator_property_map(maps.cost.begin(), index))
                                .color_map(boost::make_iterator_property_map(maps.color.begin(), index))
                                .visitor(GoalVisitor(end)));
    } catch (const FoundGoal&) {
        return maps.distance[end];
    }
    return -1;
}

std::shared_ptr<NodeGraph> GraphOf(const benchmark::State& state) {
    return state.range(0) == 0 ? Field::Get().open : Field::Get().maze;
}
const BoostGraph& LinksOf(const benchmark::State& state) {
    return state.range(0) == 0 ? Field::Get().openLinks : Field::Get().mazeLinks;
}

// Corner to opposite corner.
constexpr int kStart = 0;
constexpr int kEnd = kCells * kCells - 1;

float GameRouteLength(NodeGraph& graph) {
    return RouteLength(PathFinder::ForceSearch(graph[kStart], graph[kEnd], nullptr, graph));
}

void PathFinderQueued(benchmark::State& state) {
    std::shared_ptr<NodeGraph> graph = GraphOf(state);
    size_t nodes = 0;
    for (auto _ : state) {
        PathFinder::GetPath((*graph)[kStart], (*graph)[kEnd], graph,
                            [&nodes](std::vector<glm::vec3> route) { nodes = route.size(); });
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["routeNodes"] = static_cast<double>(nodes);
}

void PathFinderForceSearch(benchmark::State& state) {
    std::shared_ptr<NodeGraph> graph = GraphOf(state);
    std::vector<glm::vec3> route;
    for (auto _ : state) {
        route = PathFinder::ForceSearch((*graph)[kStart], (*graph)[kEnd], nullptr, *graph);
        benchmark::DoNotOptimize(route.data());
    }
    state.counters["routeNodes"] = static_cast<double>(route.size());
    state.counters["routeLength"] = RouteLength(route);
}

void BoostGraphAStar(benchmark::State& state) {
    std::shared_ptr<NodeGraph> graph = GraphOf(state);
    const BoostGraph& links = LinksOf(state);
    BoostMaps maps(graph->size());
    float length = 0;
    for (auto _ : state) {
        length = BoostAStar(links, *graph, maps, kStart, kEnd);
        benchmark::DoNotOptimize(length);
    }
    const float ours = GameRouteLength(*graph);
    if (std::abs(length - ours) > 1e-3f * ours) state.SkipWithError("Boost's route differs in length from the game's");
    state.counters["routeLength"] = length;
}

// Argument 0: the open grid; 1: the maze.
BENCHMARK(PathFinderQueued)->ArgName("maze")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(PathFinderForceSearch)->ArgName("maze")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BoostGraphAStar)->ArgName("maze")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace citadel

BENCHMARK_MAIN();
