#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Mesh.h"
#include "platform/engine/MeshRenderer.h"

namespace citadel {

// The triangles of each primitive shape, one normal per face so that the world looks flat-shaded and low-poly.
// Sizes: the cube and the quad are 1 across, the sphere 1 in diameter, the cylinder and the capsule 1 across and 2
// high, the cone and the pyramid 1 across and 1 high, the prism a triangle 1 wide and 1 high across x and y (its
// ridge on top) drawn 1 long along z, the ring 1 across with its hole 0.9 of that, the shadow a disc 1 across; all
// centred on their origin, the quad facing -z, the ring and the shadow lying flat in the xz plane, facing up.
class PrimitiveMesh {
public:
    struct Vertex {
        glm::vec3 position{0.0f};
        glm::vec3 normal{0.0f};
    };

    static std::vector<Vertex> Build(_PrimitiveShape shape);
    // Every part's triangles placed by the part's transform, in the mesh's own space.
    static std::vector<Vertex> Build(const Mesh& mesh);

private:
    // A point of a profile revolved around the y axis: its distance from the axis and its height.
    struct Ring {
        float radius;
        float y;
    };

    static std::vector<Vertex> Cube();
    static std::vector<Vertex> Pyramid();
    static std::vector<Vertex> Prism();
    // A convex solid from its corners and its faces, each face a list of corner indices in order around it.
    static std::vector<Vertex> Polyhedron(const std::vector<glm::vec3>& corners,
                                          const std::vector<std::vector<int>>& faces);
    static std::vector<Vertex> Quad();
    static std::vector<Vertex> FlatRing();
    static std::vector<Vertex> Disc();
    static std::vector<Vertex> Lathe(const std::vector<Ring>& profile);
    // Half a circle of radius 0.5 from the bottom pole to the top one, its two halves pushed `stretch` apart.
    static std::vector<Ring> RoundProfile(float stretch);
    static void AddTriangle(std::vector<Vertex>& into, glm::vec3 a, glm::vec3 b, glm::vec3 c);
};

}  // namespace citadel
