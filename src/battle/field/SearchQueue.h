#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/field/NodeTD.h"

namespace citadel {

// Receives a found route, start first; empty when no route exists.
using SetPathCallbackTD = std::function<void(std::vector<glm::vec3>)>;

// A search request waiting for the path finder. The graph is shared so that a platform removed while its request
// waits cannot leave the search reading freed nodes.
struct SearchQueue {
    int startNode = 0;  // node IDs in `graph`
    int endNode = 0;
    std::shared_ptr<NodeGraph> graph;
    SetPathCallbackTD callBackFunc;
};

}  // namespace citadel
