#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Mesh.h"

namespace citadel {

// The mesh the MeshRenderer of the same object draws in place of its own primitive shape. Meshes are built at
// run time (CombineMesh makes one from a model's parts), so none is authored or copied with a template: a copy
// starts without one and draws its shape.
class MeshFilter : public Component {
    CITADEL_COMPONENT(MeshFilter)
public:
    // Shared, so that a frame being drawn keeps the mesh it read even when a new one replaces it meanwhile.
    std::shared_ptr<const Mesh> sharedMesh;
};

}  // namespace citadel
