#pragma once

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

namespace citadel {

// What towers and creeps have in common. Other code finds a unit through its collider's object and must test
// `IsDestroyed()` before acting on it: a destroyed unit keeps its object (and collider) until the pool takes it
// back.
class Unit : public Component {
    CITADEL_COMPONENT(Unit)
public:
    int32_t prefabID = -1;  // id of the unit's template in its database
    std::string unitName = "unit";
    bool destroyed = false;

    bool IsDestroyed() const { return destroyed; }

    glm::vec3 GetPosition() const;
    void SetPosition(glm::vec3 position);
    float DistanceTo(glm::vec3 point) const;

    void Fields(FieldVisitor& visitor) override;
};

}  // namespace citadel
