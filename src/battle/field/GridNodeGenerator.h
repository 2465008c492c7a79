#pragma once

#include "battle/field/NodeTD.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneSingleton.h"

namespace citadel {

class PlatformTD;

// Lays the node graphs of walkable platforms: one node per grid cell, at the cell's centre and the platform's
// height, linked to its four side neighbours and, with `connectDiagonalNeighbour`, its four corner neighbours.
// A node is walkable unless a collider on the tower layer stands in its cell when the graph is made. The graph
// keeps the grid's layout, and each corner link the two side cells it passes between.
class GridNodeGenerator : public Component {
    CITADEL_COMPONENT(GridNodeGenerator)
public:
    static constexpr const char* badGridSizeText = "GridNodeGenerator: platform {}: grid size {} is not positive";
    static constexpr const char* tooLargeGridText =
        "GridNodeGenerator: platform {}: scale {} x {} makes more than {} tiles; the platform gets none";
    static constexpr int64_t largestGrid = 65536;

    bool connectDiagonalNeighbour = true;

    static inline SceneSingleton<GridNodeGenerator> instance;

    void Fields(FieldVisitor& visitor) override;
    void Init() { instance.Set(*this); }
    void OnDestroy() override;

    // The graph of `platform` at `gridSize` spacing, with the scene generator's settings (the defaults when the
    // scene has none).
    static NodeGraph GenerateNode(const PlatformTD& platform, float gridSize);
};

}  // namespace citadel
