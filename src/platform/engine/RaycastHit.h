#pragma once

#include <glm/vec3.hpp>

namespace citadel {

class Collider;

// What a cast found. `collider` lives for the current call only; keep a `Ref` to hold on to it.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{};   // on the collider's surface
    glm::vec3 normal{};  // of that surface, pointing out of the collider
    float distance = 0;  // along the ray; for a sphere cast, how far the sphere's centre travelled
};

}  // namespace citadel
