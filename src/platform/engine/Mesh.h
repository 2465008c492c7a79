#pragma once

#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/engine/MeshRenderer.h"

namespace citadel {

// Geometry as the primitive shapes it is built of, each placed in the mesh's own space. The front end turns a
// mesh into one list of vertices and draws it with a single call however many parts it has, which is what a
// combined mesh is for: scenery of many parts costs one draw.
struct Mesh {
    struct Part {
        _PrimitiveShape shape = _PrimitiveShape::Cube;
        glm::mat4 transform{1.0f};
    };

    // One mesh to merge and where its space lies in the merged mesh's space.
    struct CombineInstance {
        const Mesh* mesh = nullptr;
        glm::mat4 transform{1.0f};
    };

    std::vector<Part> parts;

    // The mesh of a single primitive.
    static Mesh Of(_PrimitiveShape shape) { return Mesh{{Part{shape, glm::mat4(1.0f)}}}; }
    // Every part of every instance, moved into the merged mesh's space, in the order given. Null meshes are skipped.
    static Mesh Combine(const std::vector<CombineInstance>& instances);
};

}  // namespace citadel
