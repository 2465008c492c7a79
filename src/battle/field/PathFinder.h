#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/field/NodeTD.h"
#include "battle/field/PathSmoothing.h"
#include "battle/field/SearchQueue.h"
#include "battle/field/SearchScratch.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneSingleton.h"

namespace citadel {

// The scene's A* search over platform node graphs, with a binary-heap open list and its state beside the graph
// (`SearchScratch`), so a search reads the graph and never clears it. Queued searches run one at a time as a routine
// that expands at most `ScanNodeLimitPerFrame` nodes per frame, so re-routing a maze never stalls a frame; only the
// block check searches at once (`ForceSearch`), because a build decision needs its answer now.
class PathFinder : public Component {
    CITADEL_COMPONENT(PathFinder)
public:
    static constexpr const char* noPathFinderText = "PathFinder: no path finder in the scene, search dropped";
    static constexpr const char* badRequestText = "PathFinder: search between nodes outside the graph";

    std::deque<SearchQueue> searchQueueList;  // waiting requests, in arrival order
    bool searching = false;
    _PathSmoothing pathSmoothing = _PathSmoothing::On;
    int32_t ScanNodeLimitPerFrame = 1000;

    static inline SceneSingleton<PathFinder> instance;

    void Fields(FieldVisitor& visitor) override;
    void Init() { instance.Set(*this); }
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Searches from `startN` to `endN` (nodes of `graph`) and hands the route, start first and smoothed, to
    // `callBackFunc`; an empty route when none exists. Starts at once when no search is running, else queues.
    // False when the request is dropped (no path finder in the scene) and the callback will never be called.
    static bool GetPath(const NodeTD& startN, const NodeTD& endN, std::shared_ptr<NodeGraph> graph,
                        SetPathCallbackTD callBackFunc);
    // The route from `startN` to `endN` with `blockN` (may be nullptr) treated as not walkable, searched now;
    // empty when none exists or when `blockN` is an end of the route. Not smoothed: the caller smooths the route
    // it adopts, as it would a queued result.
    static std::vector<glm::vec3> ForceSearch(const NodeTD& startN, const NodeTD& endN, const NodeTD* blockN,
                                              NodeGraph& graph);
    // The node nearest to `point` among all nodes (mode 0), walkable ones (1) or non-walkable ones (2); the first
    // of equally near nodes; nullptr when none qualifies.
    static NodeTD* GetNearestNode(glm::vec3 point, NodeGraph& graph, int searchMode = 1);
    // With smoothing on, each interior point becomes the mean of the previous (already smoothed) point, itself
    // and the next one; the ends stay. With the route's `graph`, a point moves only as far as keeps the route the
    // creeps' clearance away from the graph's blocked cells (`RouteClearance`).
    static std::vector<glm::vec3> SmoothPath(std::vector<glm::vec3> p, const NodeGraph* graph = nullptr);

private:
    void Request(SearchQueue request);
    void StartSearch(SearchQueue request);
    Routine SearchRoutine(SearchQueue request);
    // Counts one expansion against this frame's budget; true when the budget is spent.
    bool OverBudget();

    SearchScratch queuedScratch;  // the running queued search's state
    SearchScratch forcedScratch;  // `ForceSearch`'s, which may run while a queued search waits for a frame
    SearchQueue activeRequest;    // put back at the front of the queue if the finder is disabled mid-search
    uint64_t budgetFrame = 0;
    int32_t scannedThisFrame = 0;
};

}  // namespace citadel
