#pragma once

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace citadel {

// The square grid a node graph was laid on: which cell a point is in, in cell units, so that routes can be kept
// clear of blocked cells. A graph laid by hand has no grid (`cellSize` 0) and nothing is known about its cells.
struct GridLayout {
    int cellsX = 0;
    int cellsZ = 0;
    float cellSize = 0;
    glm::vec3 centre{0.0f};             // the platform's centre
    glm::vec3 axisX{1.0f, 0.0f, 0.0f};  // the platform's x and z axes, horizontal unit vectors
    glm::vec3 axisZ{0.0f, 0.0f, 1.0f};

    bool IsGrid() const { return cellSize > 0; }
    // `p` in cell units: cell (x, z) spans x - 0.5 to x + 0.5 and z - 0.5 to z + 0.5. Height is ignored.
    glm::vec2 ToCells(glm::vec3 p) const {
        const glm::vec3 offset = p - centre;
        return {glm::dot(offset, axisX) / cellSize + (cellsX - 1) * 0.5f,
                glm::dot(offset, axisZ) / cellSize + (cellsZ - 1) * 0.5f};
    }
    int Index(int x, int z) const { return z * cellsX + x; }
    bool Contains(int x, int z) const { return x >= 0 && x < cellsX && z >= 0 && z < cellsZ; }
};

}  // namespace citadel
