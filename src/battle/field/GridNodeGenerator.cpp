/*
 * Turns a build platform into a graph of walkable nodes, one per grid cell, for creep routes.
 * `GenerateNode` derives the cell counts from the platform's world scale, refuses unusable sizes
 * with an empty graph, then lays the nodes and links them. The layout must be stored in the graph
 * before either pass, since both read their bounds from it, and linking must come last because its
 * costs use the node positions.
 */
#include "battle/field/GridNodeGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "battle/core/Citadel.h"
#include "battle/field/PlatformTD.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Physics.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(GridNodeGenerator);

namespace {

// The same share of a cell the build manager tests when it asks whether a tile is taken.
constexpr float kObstacleRadiusRatio = 0.45f;

// Multiplies the local scales up the parent chain. The absolute value keeps a mirrored platform,
// with a negative scale, from yielding a negative extent.
glm::vec3 WorldScale(const Transform& transform) {
    glm::vec3 scale = transform.GetLocalScale();
    for (const Transform* parent = transform.GetParent(); parent; parent = parent->GetParent())
        scale *= parent->GetLocalScale();
    return glm::abs(scale);
}

// Counted in double and capped just above the largest grid, so that a platform scaled beyond reason cannot
// overflow an int.
int CellCount(float extent, float gridSize) {
    // Rounds to the nearest whole cell: an extent of 10 with cells of 1.5 gives 6.67, so 7. A
    // platform narrower than half a cell still gets one.
    const double cells = std::nearbyint(double(extent) / double(gridSize));
    return std::max(1, static_cast<int>(std::min(cells, double(GridNodeGenerator::largestGrid) + 1)));
}

void LayNodes(NodeGraph& graph, const Transform& platform) {
    const GridLayout& grid = graph.grid;
    const float gridSize = grid.cellSize;
    const glm::vec3 centre = platform.GetPosition();
    const glm::quat rotation = platform.GetRotation();
    const LayerMask obstacles = LayerMask::Of(Citadel::GetLayerTower());
    for (int z = 0; z < grid.cellsZ; ++z) {
        for (int x = 0; x < grid.cellsX; ++x) {
            NodeTD& node = graph[static_cast<size_t>(grid.Index(x, z))];
            node.ID = grid.Index(x, z);
            // Centres the grid on the platform: with 4 cells of 1.5, x runs from -2.25 to 2.25.
            const glm::vec3 offset((x - (grid.cellsX - 1) * 0.5f) * gridSize, 0.0f,
                                   (z - (grid.cellsZ - 1) * 0.5f) * gridSize);
            node.pos = centre + rotation * offset;
            // Only the tower layer blocks a node. The radius stays under half a cell, so a tower
            // in the middle of the next cell does not reach in.
            node.walkable = Physics::OverlapSphere(node.pos, kObstacleRadiusRatio * gridSize, obstacles).empty();
        }
    }
}

glm::vec3 HorizontalAxis(const glm::quat& rotation, glm::vec3 axis) {
    glm::vec3 turned = rotation * axis;
    turned.y = 0;
    // An axis turned straight up or down has no horizontal part to normalise, so the unturned axis
    // stands in.
    return glm::length(turned) > 0 ? glm::normalize(turned) : axis;
}

GridLayout LayoutOf(glm::vec3 worldScale, const Transform& platform, float gridSize) {
    const glm::quat rotation = platform.GetRotation();
    return {CellCount(worldScale.x, gridSize),   CellCount(worldScale.z, gridSize),  gridSize, platform.GetPosition(),
            HorizontalAxis(rotation, {1, 0, 0}), HorizontalAxis(rotation, {0, 0, 1})};
}

float HorizontalDistance(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

// Fills three parallel lists per node, so entry i of each describes the same neighbour; push to
// all or none.
void LinkNeighbours(NodeGraph& graph, bool diagonal) {
    const GridLayout& grid = graph.grid;
    for (int z = 0; z < grid.cellsZ; ++z) {
        for (int x = 0; x < grid.cellsX; ++x) {
            NodeTD& node = graph[static_cast<size_t>(grid.Index(x, z))];
            for (int dz = -1; dz <= 1; ++dz) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if ((dx == 0 && dz == 0) || !grid.Contains(x + dx, z + dz)) continue;
                    if (dx != 0 && dz != 0 && !diagonal) continue;
                    const int id = grid.Index(x + dx, z + dz);
                    node.neighbourNode.push_back(id);
                    // A diagonal step records the two cells it passes between; a straight step has
                    // none, marked -1.
                    node.neighbourSides.push_back(dx != 0 && dz != 0
                                                      ? std::array<int, 2>{grid.Index(x + dx, z), grid.Index(x, z + dz)}
                                                      : std::array<int, 2>{-1, -1});
                    node.neighbourCost.push_back(HorizontalDistance(node.pos, graph[static_cast<size_t>(id)].pos));
                }
            }
        }
    }
}

}  // namespace

void GridNodeGenerator::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("connectDiagonalNeighbour", connectDiagonalNeighbour);
}

void GridNodeGenerator::OnDestroy() { instance.Clear(*this); }

NodeGraph GridNodeGenerator::GenerateNode(const PlatformTD& platform, float gridSize) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(gridSize > 0)) {
        spdlog::warn(badGridSizeText, platform.GetGameObject().name, gridSize);
        return {};
    }
    const Transform& transform = platform.GetTransform();
    const glm::vec3 scale = WorldScale(transform);
    const GridLayout layout = LayoutOf(scale, transform, gridSize);
    // Every tile is a node the path search may visit: a platform scaled to a million would exhaust memory.
    if (int64_t(layout.cellsX) * layout.cellsZ > largestGrid) {
        // The product is taken in 64 bits because two capped sides can still overflow an int when
        // multiplied.
        spdlog::error(tooLargeGridText, platform.GetGameObject().name, scale.x, scale.z, largestGrid);
        return {};
    }
    NodeGraph graph(static_cast<size_t>(layout.cellsX * layout.cellsZ));
    graph.grid = layout;
    LayNodes(graph, transform);
    // Without a generator in the scene, diagonal neighbours are connected.
    LinkNeighbours(graph, instance ? instance->connectDiagonalNeighbour : true);
    return graph;
}

}  // namespace citadel
