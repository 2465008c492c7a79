#include "platform/engine/ModelRaycast.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Transform.h"

namespace citadel {

namespace {

constexpr float kParallel = 1e-8f;

// Half the size of each shape's box in its own frame, as the front end builds the shapes: cylinders and capsules
// are two units tall, rings lie flat, everything else fills the unit cube.
glm::vec3 HalfExtents(_PrimitiveShape shape) {
    switch (shape) {
        case _PrimitiveShape::Cylinder:
        case _PrimitiveShape::Capsule:
            return {0.5f, 1.0f, 0.5f};
        case _PrimitiveShape::Ring:
            return {0.5f, 0.0f, 0.5f};
        case _PrimitiveShape::Quad:
            return {0.5f, 0.5f, 0.0f};
        default:
            return glm::vec3(0.5f);
    }
}

// The slab test in the part's frame. The ray is carried into it as two points, so the parameter along it stays the
// world distance whatever the part's scale.
bool HitPart(const MeshRenderer& part, const Ray& ray, float& distance) {
    const Transform& transform = part.GetTransform();
    const glm::vec3 origin = transform.InverseTransformPoint(ray.origin);
    const glm::vec3 direction = transform.InverseTransformPoint(ray.origin + ray.direction) - origin;
    const glm::vec3 half = HalfExtents(part.shape);
    float nearest = 0;
    float farthest = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < kParallel) {
            if (std::abs(origin[axis]) > half[axis]) return false;
            continue;
        }
        float t0 = (-half[axis] - origin[axis]) / direction[axis];
        float t1 = (half[axis] - origin[axis]) / direction[axis];
        if (t0 > t1) std::swap(t0, t1);
        nearest = std::max(nearest, t0);
        farthest = std::min(farthest, t1);
        if (nearest > farthest) return false;
    }
    distance = nearest;
    return true;
}

}  // namespace

bool ModelRaycast::Raycast(const GameObject& model, const Ray& ray, float& distance) {
    const float length = glm::length(ray.direction);
    if (length <= 0 || !std::isfinite(length)) return false;
    const Ray unit{ray.origin, ray.direction / length};
    bool hit = false;
    distance = std::numeric_limits<float>::infinity();
    for (const MeshRenderer* part : model.GetComponentsInChildren<MeshRenderer>()) {
        float partDistance = 0;
        // A shadow lies on the ground around the model, often over the next tile: it is nothing to tap.
        if (!part->IsEnabled() || part->shape == _PrimitiveShape::Shadow) continue;
        if (!HitPart(*part, unit, partDistance) || partDistance >= distance) continue;
        distance = partDistance;
        hit = true;
    }
    return hit;
}

}  // namespace citadel
