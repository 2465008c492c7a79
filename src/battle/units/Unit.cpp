#include "battle/units/Unit.h"

#include <glm/geometric.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(Unit);

glm::vec3 Unit::GetPosition() const { return GetTransform().GetPosition(); }

void Unit::SetPosition(glm::vec3 position) { GetTransform().SetPosition(position); }

float Unit::DistanceTo(glm::vec3 point) const { return glm::distance(GetPosition(), point); }

void Unit::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("prefabID", prefabID, FieldRange::AtLeast(-1));
    visitor.Field("unitName", unitName);
}

}  // namespace citadel
