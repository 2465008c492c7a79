/*
 * Static front to the current engine's physics world: each call looks that world up anew and
 * forwards its arguments, so no state is kept here.
 */
#include "platform/engine/Physics.h"

#include "platform/engine/Engine.h"

namespace citadel {
namespace {
PhysicsWorld& World() { return Engine::Current().GetPhysicsWorld(); }
}  // namespace

std::vector<Collider*> Physics::OverlapSphere(glm::vec3 center, float radius, LayerMask mask) {
    return World().OverlapSphere(center, radius, mask);
}

void Physics::OverlapSphere(glm::vec3 center, float radius, LayerMask mask, std::vector<Collider*>& into) {
    World().OverlapSphere(center, radius, mask, into);
}

// The direction is normalised first, so (0, 0, 2) with a `maxDistance` of 5 still reaches 5 units;
// a miss leaves `hit` untouched.
bool Physics::Raycast(const Ray& ray, float maxDistance, LayerMask mask, RaycastHit& hit) {
    return World().Raycast(ray, maxDistance, mask, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask) {
    return World().RaycastAll(ray, maxDistance, mask);
}

bool Physics::SphereCast(const Ray& ray, float radius, float maxDistance, LayerMask mask, RaycastHit& hit) {
    return World().SphereCast(ray, radius, maxDistance, mask, hit);
}

// Set for both orders of the pair. It affects trigger contacts only, as queries filter by mask; a
// layer outside 0..31 logs a warning and changes nothing.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { World().IgnoreLayerCollision(a, b, ignore); }

bool Physics::GetIgnoreLayerCollision(int a, int b) { return World().GetIgnoreLayerCollision(a, b); }

}  // namespace citadel
