#pragma once

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace citadel {

// A collider's shape in world space, as the physics index stores it. Spheres and capsules are both "a segment
// with a radius" (a sphere's segment is one point), so they share every test; boxes are oriented.
struct ColliderShape {
    enum class _Kind : int32_t { Capsule = 0, Box = 1 };

    _Kind kind = _Kind::Capsule;
    glm::vec3 a{}, b{};  // capsule: the ends of the core segment
    float radius = 0;
    glm::vec3 center{};  // box
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 halfExtents{};
    glm::vec3 boundsMin{}, boundsMax{};  // axis-aligned, world space

    static ColliderShape Capsule(glm::vec3 a, glm::vec3 b, float radius);
    static ColliderShape Box(glm::vec3 center, glm::quat rotation, glm::vec3 halfExtents);

    // Touching counts: a sphere whose surface meets the shape's overlaps it.
    bool OverlapsSphere(glm::vec3 sphereCenter, float sphereRadius) const;
    bool Overlaps(const ColliderShape& other) const;
    bool BoundsOverlap(const ColliderShape& other) const;

    struct CastHit {
        float distance = 0;
        glm::vec3 point{};
        glm::vec3 normal{};
    };
    // Sweeps a sphere of `castRadius` (0: a ray) from `origin` along the unit vector `direction`. A shape the
    // sweep already overlaps at its start is not hit, so a cast from inside an object passes out of it.
    std::optional<CastHit> Cast(glm::vec3 origin, glm::vec3 direction, float castRadius) const;
};

}  // namespace citadel
