#include "battle/field/PathFinder.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>

#include "battle/field/RouteClearance.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(PathFinder);

namespace {

enum class _SearchStep : int32_t { Continue, Found, Failed };

// A smoothed point closer than this share of a cell to where it was has not moved.
constexpr float kUnmovedShare = 1e-4f;

// The open node to expand next: the lowest F, then the lowest H (the one nearer the end, which on open ground
// expands a straight line instead of a whole band of equally good nodes), then the lowest node ID, so that the
// route never depends on how the heap happens to store its entries.
bool ComesLater(const SearchScratch::OpenEntry& a, const SearchScratch::OpenEntry& b) {
    return a.rank != b.rank ? a.rank > b.rank : a.node > b.node;
}

uint64_t Rank(float scoreF, float scoreH) {
    return (uint64_t{std::bit_cast<uint32_t>(scoreF)} << 32) | std::bit_cast<uint32_t>(scoreH);
}

// One A* search over a graph, with its state in `scratch`; the graph itself is only read.
class GraphSearch {
public:
    GraphSearch(const NodeGraph& graph, SearchScratch& scratch, int start, int end, int blocked)
        : graph(graph),
          scratch(scratch),
          start(start),
          end(end),
          blocked(blocked),
          goal(graph[static_cast<size_t>(end)].pos) {
        scratch.Begin(graph.size());
        SearchScratch::Node& first = scratch.nodes[static_cast<size_t>(start)];
        first = {0, glm::distance(graph[static_cast<size_t>(start)].pos, goal), -1, scratch.stamp, _ListStateTD::Open};
        Push(first.scoreH, first.scoreH, start);
    }
    GraphSearch(const GraphSearch&) = delete;
    GraphSearch& operator=(const GraphSearch&) = delete;

    // Closes the best open node and scores its neighbours.
    _SearchStep Expand() {
        const int current = PopBest();
        if (current < 0) return _SearchStep::Failed;
        if (current == end) return _SearchStep::Found;
        ScoreNeighbours(current);
        return _SearchStep::Continue;
    }

    // Node positions from the start to the end node.
    std::vector<glm::vec3> Route() const {
        std::vector<glm::vec3> route;
        for (int id = end; id >= 0; id = scratch.nodes[static_cast<size_t>(id)].parent)
            route.push_back(graph[static_cast<size_t>(id)].pos);
        std::reverse(route.begin(), route.end());
        return route;
    }

private:
    // Every node the search has seen but the start is walkable and not the blocked one.
    bool Passable(int id) const {
        if (id != start && scratch.Seen(scratch.nodes[static_cast<size_t>(id)])) return true;
        return graph[static_cast<size_t>(id)].walkable && id != blocked;
    }
    // A corner step squeezes past the corners of its two side cells: both must be open, or a creep walking beside
    // the route would cut into a blocked one and a diagonal line of walls would leak.
    bool CanStep(const NodeTD& node, size_t k) const {
        if (k >= node.neighbourSides.size() || node.neighbourSides[k][0] < 0) return true;
        return Passable(node.neighbourSides[k][0]) && Passable(node.neighbourSides[k][1]);
    }

    // -1 when nothing is open. Entries of nodes closed since they were pushed are dropped on the way.
    int PopBest() {
        std::vector<SearchScratch::OpenEntry>& open = scratch.open;
        while (!open.empty()) {
            std::pop_heap(open.begin(), open.end(), ComesLater);
            const int id = open.back().node;
            open.pop_back();
            SearchScratch::Node& state = scratch.nodes[static_cast<size_t>(id)];
            if (state.listState == _ListStateTD::Close) continue;
            state.listState = _ListStateTD::Close;
            return id;
        }
        return -1;
    }

    void Push(float scoreF, float scoreH, int id) {
        scratch.open.push_back({Rank(scoreF, scoreH), id});
        std::push_heap(scratch.open.begin(), scratch.open.end(), ComesLater);
    }

    // An unseen walkable neighbour opens; an open one takes the lower G through `current`; closed ones stay. The
    // search state is read first: it is denser than the nodes, and a node once seen is known to be walkable.
    void ScoreNeighbours(int current) {
        const NodeTD& node = graph[static_cast<size_t>(current)];
        const float scoreG = scratch.nodes[static_cast<size_t>(current)].scoreG;
        for (size_t k = 0; k < node.neighbourNode.size(); ++k) {
            const int id = node.neighbourNode[k];
            SearchScratch::Node& state = scratch.nodes[static_cast<size_t>(id)];
            const bool seen = scratch.Seen(state);
            if (seen && state.listState == _ListStateTD::Close) continue;
            const float g = scoreG + node.neighbourCost[k];
            if (seen && g >= state.scoreG) continue;
            if (!seen && !Passable(id)) continue;
            if (!CanStep(node, k)) continue;
            if (!seen)
                state = {0, glm::distance(graph[static_cast<size_t>(id)].pos, goal), -1, scratch.stamp,
                         _ListStateTD::Open};
            state.scoreG = g;
            state.parent = current;
            Push(g + state.scoreH, state.scoreH, id);
        }
    }

    const NodeGraph& graph;
    SearchScratch& scratch;
    int start;
    int end;
    int blocked;
    glm::vec3 goal;
};

bool InGraph(const NodeGraph& graph, int id) { return id >= 0 && static_cast<size_t>(id) < graph.size(); }

}  // namespace

void PathFinder::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("pathSmoothing", pathSmoothing);
    visitor.Field("ScanNodeLimitPerFrame", ScanNodeLimitPerFrame, FieldRange::AtLeast(1));
}

void PathFinder::Update() {
    if (searching || searchQueueList.empty()) return;
    SearchQueue next = std::move(searchQueueList.front());
    searchQueueList.pop_front();
    StartSearch(std::move(next));
}

// A disabled finder searches no more: its running search stops and its request goes back to the head of the
// queue, so that no caller waits forever for a route.
void PathFinder::OnDisable() {
    if (!searching) return;
    StopAllRoutines();
    searching = false;
    searchQueueList.push_front(std::move(activeRequest));
    activeRequest = {};
}

void PathFinder::OnDestroy() { instance.Clear(*this); }

bool PathFinder::GetPath(const NodeTD& startN, const NodeTD& endN, std::shared_ptr<NodeGraph> graph,
                         SetPathCallbackTD callBackFunc) {
    if (!graph || !InGraph(*graph, startN.ID) || !InGraph(*graph, endN.ID)) {
        spdlog::warn(badRequestText);
        callBackFunc({});
        return true;
    }
    if (!instance) {
        spdlog::warn(noPathFinderText);
        return false;
    }
    instance->Request({startN.ID, endN.ID, std::move(graph), std::move(callBackFunc)});
    return true;
}

// A finder that cannot run routines yet (its scene is still waking) queues too; `Update` starts the search.
void PathFinder::Request(SearchQueue request) {
    if (searching || !IsActiveAndEnabled()) {
        searchQueueList.push_back(std::move(request));
        return;
    }
    StartSearch(std::move(request));
}

void PathFinder::StartSearch(SearchQueue request) {
    searching = true;
    activeRequest = request;
    StartRoutine(SearchRoutine(std::move(request)));
}

Routine PathFinder::SearchRoutine(SearchQueue request) {
    std::vector<glm::vec3> route;
    {
        GraphSearch search(*request.graph, queuedScratch, request.startNode, request.endNode, -1);
        _SearchStep step = search.Expand();
        while (step == _SearchStep::Continue) {
            if (OverBudget()) co_await NextFrame();
            step = search.Expand();
        }
        if (step == _SearchStep::Found) route = search.Route();
    }
    activeRequest = {};
    request.callBackFunc(SmoothPath(std::move(route), request.graph.get()));
    searching = false;
}

bool PathFinder::OverBudget() {
    if (budgetFrame != Time::FrameCount()) {
        budgetFrame = Time::FrameCount();
        scannedThisFrame = 0;
    }
    return ++scannedThisFrame > ScanNodeLimitPerFrame;
}

std::vector<glm::vec3> PathFinder::ForceSearch(const NodeTD& startN, const NodeTD& endN, const NodeTD* blockN,
                                               NodeGraph& graph) {
    if (!InGraph(graph, startN.ID) || !InGraph(graph, endN.ID)) {
        spdlog::warn(badRequestText);
        return {};
    }
    const int blocked = blockN ? blockN->ID : -1;
    if (blocked == startN.ID || blocked == endN.ID) return {};
    // Its own scratch: a queued search paused on the same graph keeps its state.
    SearchScratch unowned;
    PathFinder* finder = instance.Get();
    GraphSearch search(graph, finder ? finder->forcedScratch : unowned, startN.ID, endN.ID, blocked);
    _SearchStep step = search.Expand();
    while (step == _SearchStep::Continue) step = search.Expand();
    return step == _SearchStep::Found ? search.Route() : std::vector<glm::vec3>{};
}

NodeTD* PathFinder::GetNearestNode(glm::vec3 point, NodeGraph& graph, int searchMode) {
    NodeTD* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (NodeTD& node : graph) {
        if (searchMode == 1 && !node.walkable) continue;
        if (searchMode == 2 && node.walkable) continue;
        const float distance = glm::distance(point, node.pos);
        if (distance < nearestDistance) {
            nearest = &node;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// A point that cannot move all the way to the mean tries half of it, then stays: the segments on either side of
// it are checked against the next point as it still is, and each later point re-checks the segment it changes,
// so the smoothed route is clear wherever the route was.
std::vector<glm::vec3> PathFinder::SmoothPath(std::vector<glm::vec3> p, const NodeGraph* graph) {
    const _PathSmoothing smoothing = instance ? instance->pathSmoothing : _PathSmoothing::On;
    if (smoothing == _PathSmoothing::Off || p.size() <= 2) return p;
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        const glm::vec3 mean = (p[i - 1] + p[i] + p[i + 1]) / 3.0f;
        // A point that stays (a straight run) keeps two segments already known to be clear.
        if (!graph || glm::distance(mean, p[i]) < kUnmovedShare * graph->grid.cellSize) {
            p[i] = mean;
            continue;
        }
        for (const glm::vec3 candidate : {mean, (mean + p[i]) * 0.5f}) {
            if (RouteClearance::IsSegmentClear(*graph, p[i - 1], candidate) &&
                RouteClearance::IsSegmentClear(*graph, candidate, p[i + 1])) {
                p[i] = candidate;
                break;
            }
        }
    }
    return p;
}

}  // namespace citadel
