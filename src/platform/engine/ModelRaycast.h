#pragma once

#include "platform/engine/Ray.h"

namespace citadel {

class GameObject;

// Hits a ray against what a model shows rather than against its colliders: a unit's collider is sized for the
// battle (ranges, build clearance), often far smaller than its model, while a player taps whatever part they see.
// Each drawn part counts as the box around its primitive shape, turned and scaled with it.
class ModelRaycast {
public:
    // The distance along the ray (normalised) to the nearest part of the active, drawn parts at and below
    // `model`; false when the ray misses them all.
    static bool Raycast(const GameObject& model, const Ray& ray, float& distance);
};

}  // namespace citadel
