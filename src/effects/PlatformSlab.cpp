/*
 * Builds two coloured cubes as children of a platform when it wakes. Awake takes their centre and
 * size from the box collider, or uses a flat default box without one, and AddBox places each cube
 * in the platform's local space.
 */
#include "effects/PlatformSlab.h"

#include <glm/common.hpp>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Transform.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(PlatformSlab);

namespace {

// In local units, so it is multiplied by the platform's y scale. Slab and rim are equally tall,
// and without the drop their top faces would share one plane.
constexpr float kRimDrop = 0.04f;  // the rim shows as a darker band under the slab's edge

void AddBox(Transform& parent, const char* name, glm::vec3 position, glm::vec3 scale, glm::vec4 color) {
    GameObject& box = GameObject::Create(name, &parent);
    box.GetTransform().SetLocalPosition(position);
    box.GetTransform().SetLocalScale(scale);
    MeshRenderer& mesh = box.AddComponent<MeshRenderer>();
    mesh.shape = _PrimitiveShape::Cube;
    mesh.color = color;
}

}  // namespace

void PlatformSlab::Fields(FieldVisitor& visitor) {
    visitor.Field("slabColor", slabColor);
    visitor.Field("rimColor", rimColor);
    visitor.Field("border", border, FieldRange::AtLeast(0));
}

void PlatformSlab::Awake() {
    const BoxCollider* collider = GetGameObject().GetComponent<BoxCollider>();
    const glm::vec3 center = collider ? collider->center : glm::vec3(0);
    const glm::vec3 size = collider ? collider->size : glm::vec3(1, 0.2f, 1);
    // The border is in world units while the children are sized in the platform's scale.
    const glm::vec3 scale = glm::max(glm::abs(GetTransform().GetLocalScale()), glm::vec3(1e-3f));
    // Dividing cancels the scale the children inherit: at a scale of 2 and a border of 0.15 the
    // rim is 0.15 wider locally, 0.3 in the world, 0.15 a side. The lower limit on the scale keeps
    // a zero from being divided by.
    const glm::vec3 rim{size.x + 2 * border / scale.x, size.y, size.z + 2 * border / scale.z};
    Transform& transform = GetTransform();
    AddBox(transform, "Slab", center, size, slabColor);
    AddBox(transform, "Rim", center - glm::vec3(0, kRimDrop, 0), rim, rimColor);
}

}  // namespace citadel
