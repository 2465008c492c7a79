#pragma once

#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/field/GridLayout.h"

namespace citadel {

// One cell of a walkable platform's grid. Nodes name each other by `ID`, their index in the graph, so that a
// graph stays valid when it is copied or moved.
struct NodeTD {
    int ID = 0;
    glm::vec3 pos{0.0f};
    std::vector<int> neighbourNode;    // IDs of the neighbours
    std::vector<float> neighbourCost;  // horizontal distance to each neighbour, same order
    // Same order: for a corner neighbour the two side neighbours the step passes between, which must both be
    // walkable for the step; -1, -1 for a side neighbour. Empty when the graph has no corner steps.
    std::vector<std::array<int, 2>> neighbourSides;
    bool walkable = true;
};

// A platform's nodes, index = `NodeTD::ID`, and the grid they were laid on.
struct NodeGraph : std::vector<NodeTD> {
    using std::vector<NodeTD>::vector;
    GridLayout grid;
};

}  // namespace citadel
