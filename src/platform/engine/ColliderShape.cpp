#include "platform/engine/ColliderShape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace citadel {
namespace {

constexpr float kMiss = std::numeric_limits<float>::infinity();

glm::vec3 ClosestOnSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 0 ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

glm::vec3 ToBoxSpace(const ColliderShape& box, glm::vec3 p) { return glm::inverse(box.rotation) * (p - box.center); }

glm::vec3 ClosestOnBox(const ColliderShape& box, glm::vec3 p) {
    const glm::vec3 local = glm::clamp(ToBoxSpace(box, p), -box.halfExtents, box.halfExtents);
    return box.center + box.rotation * local;
}

float Distance2(glm::vec3 p, glm::vec3 q) { return glm::dot(p - q, p - q); }

// Distance from a point to the shape's core (segment or solid box), before the capsule radius.
float CoreDistance(const ColliderShape& shape, glm::vec3 p) {
    if (shape.kind == ColliderShape::_Kind::Box) return std::sqrt(Distance2(p, ClosestOnBox(shape, p)));
    return std::sqrt(Distance2(p, ClosestOnSegment(p, shape.a, shape.b)));
}

// The distance from a convex set to the points of a segment is convex along it, so a ternary search finds its
// minimum; closed forms for every pair of shapes would be far more code for a test run once per contact.
template <class Distance>
float MinDistanceAlong(glm::vec3 a, glm::vec3 b, Distance distance) {
    if (a == b) return distance(a);
    float lo = 0, hi = 1;
    for (int i = 0; i < 60; ++i) {
        const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (distance(a + (b - a) * m1) < distance(a + (b - a) * m2))
            hi = m2;
        else
            lo = m1;
    }
    return std::min({distance(a), distance(b), distance(a + (b - a) * ((lo + hi) / 2))});
}

std::array<glm::vec3, 3> BoxAxes(const ColliderShape& box) {
    const glm::mat3 m = glm::mat3_cast(box.rotation);
    return {m[0], m[1], m[2]};
}

// Separating-axis test over the 15 candidate axes of two oriented boxes.
bool BoxesOverlap(const ColliderShape& p, const ColliderShape& q) {
    const auto axesP = BoxAxes(p), axesQ = BoxAxes(q);
    const glm::vec3 offset = q.center - p.center;
    auto separates = [&](glm::vec3 axis) {
        if (glm::dot(axis, axis) < 1e-12f) return false;  // parallel edges: covered by the face axes
        float reach = 0;
        for (int i = 0; i < 3; ++i)
            reach += std::abs(glm::dot(axesP[i], axis)) * p.halfExtents[i] +
                     std::abs(glm::dot(axesQ[i], axis)) * q.halfExtents[i];
        return std::abs(glm::dot(offset, axis)) > reach;
    };
    for (int i = 0; i < 3; ++i)
        if (separates(axesP[i]) || separates(axesQ[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separates(glm::cross(axesP[i], axesQ[j]))) return false;
    return true;
}

// Entry distance of a ray starting outside a sphere, or kMiss.
float RaySphere(glm::vec3 origin, glm::vec3 direction, glm::vec3 center, float radius) {
    const glm::vec3 oc = origin - center;
    const float b = glm::dot(oc, direction);
    const float disc = b * b - (glm::dot(oc, oc) - radius * radius);
    if (disc < 0) return kMiss;
    const float t = -b - std::sqrt(disc);
    return t >= 0 ? t : kMiss;
}

// Entry distance of a ray starting outside a capsule: its two end spheres and the cylinder between them.
float RayCapsule(glm::vec3 origin, glm::vec3 direction, glm::vec3 a, glm::vec3 b, float radius) {
    float best = std::min(RaySphere(origin, direction, a, radius), RaySphere(origin, direction, b, radius));
    const glm::vec3 ba = b - a, oa = origin - a;
    const float baba = glm::dot(ba, ba), bard = glm::dot(ba, direction), baoa = glm::dot(ba, oa);
    const float qa = baba - bard * bard;
    if (baba <= 0 || qa <= 1e-9f * baba) return best;  // a point, or a ray along the axis: the caps decide
    const float qb = baba * glm::dot(oa, direction) - baoa * bard;
    const float qc = baba * glm::dot(oa, oa) - baoa * baoa - radius * radius * baba;
    const float h = qb * qb - qa * qc;
    if (h < 0) return best;
    const float t = (-qb - std::sqrt(h)) / qa;
    const float along = baoa + t * bard;
    if (t >= 0 && along >= 0 && along <= baba) best = std::min(best, t);
    return best;
}

// Entry distance of a ray starting outside an axis-aligned box centred at the origin.
float RayAlignedBox(glm::vec3 origin, glm::vec3 direction, glm::vec3 halfExtents) {
    float enter = -kMiss, exit = kMiss;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(direction[i]) < 1e-12f) {
            if (std::abs(origin[i]) > halfExtents[i]) return kMiss;
            continue;
        }
        float t1 = (-halfExtents[i] - origin[i]) / direction[i], t2 = (halfExtents[i] - origin[i]) / direction[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
    }
    return enter <= exit && enter >= 0 ? enter : kMiss;
}

// A box grown by a radius has rounded edges: the union of the box grown along each axis alone and a capsule
// on each of its 12 edges (whose end spheres round the corners).
float RayRoundedBox(glm::vec3 origin, glm::vec3 direction, glm::vec3 halfExtents, float radius) {
    if (radius <= 0) return RayAlignedBox(origin, direction, halfExtents);
    float best = kMiss;
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec3 grown = halfExtents;
        grown[axis] += radius;
        best = std::min(best, RayAlignedBox(origin, direction, grown));
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float su : {-1.0f, 1.0f}) {
            for (float sv : {-1.0f, 1.0f}) {
                glm::vec3 end;
                end[u] = su * halfExtents[u];
                end[v] = sv * halfExtents[v];
                end[axis] = halfExtents[axis];
                glm::vec3 start = end;
                start[axis] = -halfExtents[axis];
                best = std::min(best, RayCapsule(origin, direction, start, end, radius));
            }
        }
    }
    return best;
}

// Outward normal of a box face at a point on its surface.
glm::vec3 BoxFaceNormal(const ColliderShape& box, glm::vec3 point) {
    const glm::vec3 local = ToBoxSpace(box, point);
    int face = 0;
    float deepest = -1;
    for (int i = 0; i < 3; ++i) {
        const float depth = box.halfExtents[i] > 0 ? std::abs(local[i]) / box.halfExtents[i] : 1.0f;
        if (depth > deepest) deepest = depth, face = i;
    }
    glm::vec3 normal{0.0f};
    normal[face] = local[face] < 0 ? -1.0f : 1.0f;
    return box.rotation * normal;
}

// Where a sphere swept to `sweptCenter` touches the shape, and the surface normal there.
ColliderShape::CastHit ContactAt(const ColliderShape& shape, glm::vec3 sweptCenter, float distance) {
    ColliderShape::CastHit hit;
    hit.distance = distance;
    const bool box = shape.kind == ColliderShape::_Kind::Box;
    const glm::vec3 core = box ? ClosestOnBox(shape, sweptCenter) : ClosestOnSegment(sweptCenter, shape.a, shape.b);
    const glm::vec3 away = sweptCenter - core;
    const float length = glm::length(away);
    if (length > 1e-6f) {
        hit.normal = away / length;
    } else {
        hit.normal = box ? BoxFaceNormal(shape, sweptCenter) : glm::vec3(0, 1, 0);
    }
    hit.point = core + hit.normal * (box ? 0.0f : shape.radius);
    return hit;
}

}  // namespace

ColliderShape ColliderShape::Capsule(glm::vec3 a, glm::vec3 b, float radius) {
    ColliderShape shape;
    shape.kind = _Kind::Capsule;
    shape.a = a;
    shape.b = b;
    shape.radius = radius;
    shape.center = (a + b) * 0.5f;
    shape.boundsMin = glm::min(a, b) - radius;
    shape.boundsMax = glm::max(a, b) + radius;
    return shape;
}

ColliderShape ColliderShape::Box(glm::vec3 center, glm::quat rotation, glm::vec3 halfExtents) {
    ColliderShape shape;
    shape.kind = _Kind::Box;
    shape.center = center;
    shape.rotation = rotation;
    shape.halfExtents = halfExtents;
    const auto axes = BoxAxes(shape);
    const glm::vec3 reach =
        glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y + glm::abs(axes[2]) * halfExtents.z;
    shape.boundsMin = center - reach;
    shape.boundsMax = center + reach;
    return shape;
}

bool ColliderShape::OverlapsSphere(glm::vec3 sphereCenter, float sphereRadius) const {
    if (kind == _Kind::Box)
        return Distance2(sphereCenter, ClosestOnBox(*this, sphereCenter)) <= sphereRadius * sphereRadius;
    const float reach = radius + sphereRadius;
    return Distance2(sphereCenter, ClosestOnSegment(sphereCenter, a, b)) <= reach * reach;
}

bool ColliderShape::BoundsOverlap(const ColliderShape& other) const {
    return glm::all(glm::lessThanEqual(boundsMin, other.boundsMax)) &&
           glm::all(glm::lessThanEqual(other.boundsMin, boundsMax));
}

bool ColliderShape::Overlaps(const ColliderShape& other) const {
    if (kind == _Kind::Box && other.kind == _Kind::Box) return BoxesOverlap(*this, other);
    if (kind == _Kind::Box) return other.Overlaps(*this);
    // This is a capsule: measure from its core segment to the other shape's core.
    const float reach = radius + (other.kind == _Kind::Box ? 0.0f : other.radius);
    return MinDistanceAlong(a, b, [&](glm::vec3 p) { return CoreDistance(other, p); }) <= reach;
}

std::optional<ColliderShape::CastHit> ColliderShape::Cast(glm::vec3 origin, glm::vec3 direction,
                                                          float castRadius) const {
    if (OverlapsSphere(origin, castRadius)) return std::nullopt;
    float distance = kMiss;
    if (kind == _Kind::Box) {
        const glm::quat toLocal = glm::inverse(rotation);
        distance = RayRoundedBox(toLocal * (origin - center), toLocal * direction, halfExtents, castRadius);
    } else {
        distance = RayCapsule(origin, direction, a, b, radius + castRadius);
    }
    if (distance == kMiss) return std::nullopt;
    return ContactAt(*this, origin + direction * distance, distance);
}

}  // namespace citadel
