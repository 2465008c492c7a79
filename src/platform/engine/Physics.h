#pragma once

#include <limits>
#include <vector>

#include "platform/engine/LayerMask.h"
#include "platform/engine/Ray.h"
#include "platform/engine/RaycastHit.h"

namespace citadel {

class Collider;

// Queries over the running engine's colliders (see `PhysicsWorld`). Only active, enabled colliders are found;
// triggers are found like any other collider. A cast starting inside a collider does not hit that collider.
// Returned colliders live for the current call only.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Every collider touching or overlapping the sphere, in the order the colliders were enabled.
    static std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius, LayerMask mask = LayerMask::All());
    // Into a list the caller keeps (cleared first).
    static void OverlapSphere(glm::vec3 center, float radius, LayerMask mask, std::vector<Collider*>& into);
    // The nearest hit within `maxDistance` (which may be `kInfinity`); ties go to the earlier enabled collider.
    static bool Raycast(const Ray& ray, float maxDistance, LayerMask mask, RaycastHit& hit);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, LayerMask mask);
    static bool SphereCast(const Ray& ray, float radius, float maxDistance, LayerMask mask, RaycastHit& hit);

    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace citadel
