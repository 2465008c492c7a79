#include "platform/engine/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace citadel {

// Normally the collider has left the index in `OnDisable`; this covers one torn down without being disabled.
Collider::~Collider() {
    --existing;
    if (!Engine::Exists()) return;
    PhysicsWorld& world = Engine::Current().GetPhysicsWorld();
    if (worldSlot != kNotInWorld) world.Remove(worldSlot);
    world.ForgetCellRoom(reservedCells);
}

void Collider::Fields(FieldVisitor& visitor) {
    visitor.Field("isTrigger", isTrigger);
    visitor.Field("center", center);
}

void Collider::ShapeChanged() {
    if (worldSlot != kNotInWorld) Engine::Current().GetPhysicsWorld().MarkDirty(worldSlot);
}

void Collider::ComponentsChanged() {
    if (worldSlot != kNotInWorld) Engine::Current().GetPhysicsWorld().MarkBodyStale(worldSlot);
}

glm::vec3 Collider::WorldCenter() const { return GetTransform().TransformPoint(center); }

glm::vec3 Collider::WorldScale() const { return glm::abs(GetTransform().GetWorldScale()); }

// The index finds moves by itself through the transform's versions; watching only tells it when to look.
void Collider::OnEnable() {
    worldSlot = Engine::Current().GetPhysicsWorld().Add(*this);
    GetTransform().AddWatchers(1);
}

void Collider::OnDisable() {
    if (worldSlot == kNotInWorld) return;
    GetTransform().AddWatchers(-1);
    if (Engine::Exists()) Engine::Current().GetPhysicsWorld().Remove(worldSlot);
    worldSlot = kNotInWorld;
}

}  // namespace citadel
