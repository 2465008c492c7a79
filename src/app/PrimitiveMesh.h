#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/MeshRenderer.h"

namespace citadel {

// The triangles of each primitive shape, one normal per face so that the world looks flat-shaded and low-poly.
// Sizes: the cube and the quad are 1 across, the sphere 1 in diameter, the cylinder and the capsule 1 across and 2
// high, the cone 1 across and 1 high; all centred on their origin, the quad facing -z.
class PrimitiveMesh {
public:
    struct Vertex {
        glm::vec3 position{0.0f};
        glm::vec3 normal{0.0f};
    };

    static std::vector<Vertex> Build(_PrimitiveShape shape);

private:
    // A point of a profile revolved around the y axis: its distance from the axis and its height.
    struct Ring {
        float radius;
        float y;
    };

    static std::vector<Vertex> Cube();
    static std::vector<Vertex> Quad();
    static std::vector<Vertex> Lathe(const std::vector<Ring>& profile);
    // Half a circle of radius 0.5 from the bottom pole to the top one, its two halves pushed `stretch` apart.
    static std::vector<Ring> RoundProfile(float stretch);
    static void AddTriangle(std::vector<Vertex>& into, glm::vec3 a, glm::vec3 b, glm::vec3 c);
};

}  // namespace citadel
