#pragma once

#include <glm/vec3.hpp>

namespace citadel {

// A half-line. Queries normalise `direction` themselves, so a ray built by hand with any length works.
struct Ray {
    glm::vec3 origin{};
    glm::vec3 direction{0, 0, 1};

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace citadel
