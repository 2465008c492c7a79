#pragma once

#include <cstdint>
#include <limits>

#include <glm/vec3.hpp>

#include "platform/engine/ColliderShape.h"
#include "platform/engine/Component.h"

namespace citadel {

// A shape the physics queries can find; its layer is its object's layer. It is in the engine's physics index
// while it is active and enabled, and follows its object (and the object's ancestors) as they move.
// Scale: `center` and box sizes follow the object's world scale per axis; a radius follows the largest absolute
// scale component (for a capsule, of the two axes across it), so a shape never shrinks below what it encloses.
// Shape fields and `isTrigger` are read when the collider enters the index and whenever its object moves; after
// changing them on an enabled collider that stays in place, call `ShapeChanged()`.
class Collider : public Component {
public:
    Collider() { ++existing; }
    ~Collider() override;

    // Colliders in existence, in the index or not (a pooled copy is parked out of it): the index keeps room for
    // every one of them, so that bringing parked copies into play never grows its lists.
    static size_t Existing() { return existing; }

    bool isTrigger = false;  // trigger contacts are delivered as `OnTriggerEnter` to both objects
    glm::vec3 center{};      // in the object's local space

    void Fields(FieldVisitor& visitor) override;

    // The shape in world space, from the current fields and transform.
    virtual ColliderShape WorldShape() const = 0;
    void ShapeChanged();
    // Called by the object when its components change: the index looks up the object's body again.
    void ComponentsChanged();

protected:
    glm::vec3 WorldCenter() const;
    glm::vec3 WorldScale() const;

private:
    friend class PhysicsWorld;

    static constexpr uint32_t kNotInWorld = std::numeric_limits<uint32_t>::max();

    void OnEnable() final;
    void OnDisable() final;

    static inline size_t existing = 0;

    uint32_t worldSlot = kNotInWorld;
    uint32_t reservedCells = 0;  // room the index keeps for this collider in its cells, in the index or not
};

}  // namespace citadel
