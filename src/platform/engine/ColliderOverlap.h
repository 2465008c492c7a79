#pragma once

#include <glm/vec3.hpp>

namespace citadel {

class Collider;
class Component;

// A collider a sphere query found, with what the index keeps of its object: the object's body (the component
// the world's body lookup picks, see `PhysicsWorld::SetBodyLookup`) and its world position, both current.
struct ColliderOverlap {
    Collider* collider = nullptr;
    Component* body = nullptr;
    glm::vec3 position{};
};

}  // namespace citadel
