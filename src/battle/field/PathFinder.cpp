#include "battle/field/PathFinder.h"

#include <algorithm>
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

void ClearSearchState(NodeGraph& graph) {
    for (NodeTD& node : graph) {
        node.listState = _ListStateTD::Unassigned;
        node.parent = -1;
        node.scoreG = node.scoreH = node.scoreF = node.tempScoreG = 0;
    }
}

// One A* search whose state lives in the graph's nodes; the nodes are reset when the search ends, however it
// ends (a stopped routine destroys it mid-search).
class GraphSearch {
public:
    GraphSearch(NodeGraph& graph, int start, int end, int blocked)
        : graph(graph), current(start), end(end), blocked(blocked), openSlots(graph.size(), -1) {
        graph[start].scoreG = 0;
    }
    GraphSearch(const GraphSearch&) = delete;
    GraphSearch& operator=(const GraphSearch&) = delete;
    ~GraphSearch() { ClearSearchState(graph); }

    // Closes the current node, scores its neighbours and moves to the best open node.
    _SearchStep Expand() {
        if (current == end) return _SearchStep::Found;
        NodeTD& node = graph[current];
        node.listState = _ListStateTD::Close;
        for (size_t k = 0; k < node.neighbourNode.size(); ++k)
            if (CanStep(node, k)) Score(node, node.neighbourNode[k], node.neighbourCost[k]);
        const int slot = BestOpenSlot();
        if (slot < 0) return _SearchStep::Failed;
        current = openSlots[static_cast<size_t>(slot)];
        openSlots[static_cast<size_t>(slot)] = -1;
        freeSlots.push_back(slot);
        return current == end ? _SearchStep::Found : _SearchStep::Continue;
    }

    // Node positions from the start to the end node.
    std::vector<glm::vec3> Route() const {
        std::vector<glm::vec3> route;
        for (int id = end; id >= 0; id = graph[static_cast<size_t>(id)].parent)
            route.push_back(graph[static_cast<size_t>(id)].pos);
        std::reverse(route.begin(), route.end());
        return route;
    }

private:
    bool Passable(int id) const { return graph[static_cast<size_t>(id)].walkable && id != blocked; }
    // A corner step squeezes past the corners of its two side cells: both must be open, or a creep walking beside
    // the route would cut into a blocked one and a diagonal line of walls would leak.
    bool CanStep(const NodeTD& node, size_t k) const {
        if (k >= node.neighbourSides.size() || node.neighbourSides[k][0] < 0) return true;
        return Passable(node.neighbourSides[k][0]) && Passable(node.neighbourSides[k][1]);
    }

    void Score(const NodeTD& from, int neighbourID, float cost) {
        NodeTD& neighbour = graph[static_cast<size_t>(neighbourID)];
        const float g = from.scoreG + cost;
        if (neighbour.listState == _ListStateTD::Open) {
            neighbour.tempScoreG = g;
            if (g >= neighbour.scoreG) return;
            neighbour.scoreG = g;
            neighbour.parent = from.ID;
            neighbour.scoreF = g + neighbour.scoreH;
        } else if (neighbour.listState == _ListStateTD::Unassigned && neighbour.walkable && neighbourID != blocked) {
            neighbour.scoreG = g;
            neighbour.scoreH = glm::distance(neighbour.pos, graph[static_cast<size_t>(end)].pos);
            neighbour.scoreF = g + neighbour.scoreH;
            neighbour.parent = from.ID;
            neighbour.listState = _ListStateTD::Open;
            TakeSlot(neighbourID);
        }
    }

    void TakeSlot(int nodeID) {
        if (freeSlots.empty()) {
            openSlots[usedSlots++] = nodeID;
            return;
        }
        openSlots[static_cast<size_t>(freeSlots.back())] = nodeID;
        freeSlots.pop_back();
    }

    // The open node with the lowest F; the lowest slot wins among equals. -1 when nothing is open.
    int BestOpenSlot() const {
        int best = -1;
        float bestF = std::numeric_limits<float>::infinity();
        for (size_t slot = 0; slot < usedSlots; ++slot) {
            const int id = openSlots[slot];
            if (id < 0) continue;
            const float f = graph[static_cast<size_t>(id)].scoreF;
            if (best < 0 || f < bestF) {
                best = static_cast<int>(slot);
                bestF = f;
            }
        }
        return best;
    }

    NodeGraph& graph;
    int current;
    int end;
    int blocked;
    std::vector<int> openSlots;  // node ID per slot, -1 for a free slot
    std::vector<int> freeSlots;  // freed slots, reused before new ones
    size_t usedSlots = 0;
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
        GraphSearch search(*request.graph, request.startNode, request.endNode, -1);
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
    // A queued search paused on this graph keeps its state in the nodes: search a copy instead.
    const bool busy = instance && instance->searching && instance->activeRequest.graph.get() == &graph;
    NodeGraph copy;
    if (busy) {
        copy = graph;
        ClearSearchState(copy);
    }
    GraphSearch search(busy ? copy : graph, startN.ID, endN.ID, blocked);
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
        if (!graph) {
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
