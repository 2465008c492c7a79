// Route searches on a 100 x 100 node graph, open and walled into a serpentine maze: the game's path finder (queued
// search with an unlimited frame budget, so it completes inside the request, and the immediate ForceSearch) side
// by side with a plain binary-heap A* over the same nodes. Each reports the route's node count so the runs can be
// seen to agree on what they found.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <queue>
#include <vector>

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

// One engine and one scene for the whole program, with the path finder of the scene and both graphs.
struct Field {
    Engine engine;
    std::shared_ptr<NodeGraph> open;
    std::shared_ptr<NodeGraph> maze;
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
    }
    static Field& Get() {
        static Field field;
        return field;
    }
};

// The textbook search: a binary heap of (F, node) with lazy deletion, G and parent kept beside the graph.
std::vector<glm::vec3> HeapAStar(const NodeGraph& graph, int start, int end) {
    struct Entry {
        float f;
        int id;
        bool operator>(const Entry& other) const { return f > other.f; }
    };
    std::vector<float> g(graph.size(), std::numeric_limits<float>::infinity());
    std::vector<int> parent(graph.size(), -1);
    std::vector<bool> closed(graph.size(), false);
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const glm::vec3 goal = graph[static_cast<size_t>(end)].pos;
    g[static_cast<size_t>(start)] = 0;
    open.push({glm::distance(graph[static_cast<size_t>(start)].pos, goal), start});
    while (!open.empty()) {
        const int current = open.top().id;
        open.pop();
        if (closed[static_cast<size_t>(current)]) continue;
        if (current == end) break;
        closed[static_cast<size_t>(current)] = true;
        const NodeTD& node = graph[static_cast<size_t>(current)];
        for (size_t k = 0; k < node.neighbourNode.size(); ++k) {
            const auto next = static_cast<size_t>(node.neighbourNode[k]);
            if (!graph[next].walkable || closed[next]) continue;
            const float candidate = g[static_cast<size_t>(current)] + node.neighbourCost[k];
            if (candidate >= g[next]) continue;
            g[next] = candidate;
            parent[next] = current;
            open.push({candidate + glm::distance(graph[next].pos, goal), static_cast<int>(next)});
        }
    }
    std::vector<glm::vec3> route;
    if (parent[static_cast<size_t>(end)] < 0 && start != end) return route;
    for (int id = end; id >= 0; id = parent[static_cast<size_t>(id)])
        route.push_back(graph[static_cast<size_t>(id)].pos);
    return {route.rbegin(), route.rend()};
}

std::shared_ptr<NodeGraph> GraphOf(const benchmark::State& state) {
    return state.range(0) == 0 ? Field::Get().open : Field::Get().maze;
}

// Corner to opposite corner.
constexpr int kStart = 0;
constexpr int kEnd = kCells * kCells - 1;

void PathFinderQueued(benchmark::State& state) {
    std::shared_ptr<NodeGraph> graph = GraphOf(state);
    size_t length = 0;
    for (auto _ : state) {
        PathFinder::GetPath((*graph)[kStart], (*graph)[kEnd], graph,
                            [&length](std::vector<glm::vec3> route) { length = route.size(); });
        benchmark::DoNotOptimize(length);
    }
    state.counters["routeNodes"] = static_cast<double>(length);
}

void PathFinderForceSearch(benchmark::State& state) {
    std::shared_ptr<NodeGraph> graph = GraphOf(state);
    size_t length = 0;
    for (auto _ : state) {
        length = PathFinder::ForceSearch((*graph)[kStart], (*graph)[kEnd], nullptr, *graph).size();
        benchmark::DoNotOptimize(length);
    }
    state.counters["routeNodes"] = static_cast<double>(length);
}

void BinaryHeapAStar(benchmark::State& state) {
    std::shared_ptr<NodeGraph> graph = GraphOf(state);
    size_t length = 0;
    for (auto _ : state) {
        length = HeapAStar(*graph, kStart, kEnd).size();
        benchmark::DoNotOptimize(length);
    }
    state.counters["routeNodes"] = static_cast<double>(length);
}

// Argument 0: the open grid; 1: the maze.
BENCHMARK(PathFinderQueued)->ArgName("maze")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PathFinderForceSearch)->ArgName("maze")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BinaryHeapAStar)->ArgName("maze")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace citadel

BENCHMARK_MAIN();
