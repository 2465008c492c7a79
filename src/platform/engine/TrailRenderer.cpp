#include "platform/engine/TrailRenderer.h"

#include <glm/geometric.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(TrailRenderer);

void TrailRenderer::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("time", time, FieldRange::AtLeast(0));
    visitor.Field("width", width, FieldRange::AtLeast(0));
    visitor.Field("color", color);
    visitor.Field("minVertexDistance", minVertexDistance, FieldRange::AtLeast(0));
}

void TrailRenderer::LateUpdate() {
    DropExpired();
    const glm::vec3 position = GetTransform().GetPosition();
    if (!points.empty() && glm::distance(points.back().position, position) < minVertexDistance) return;
    points.push_back({position, Time::GameTime()});
}

void TrailRenderer::OnDisable() { Clear(); }

void TrailRenderer::DropExpired() {
    const double oldest = Time::GameTime() - time;
    std::erase_if(points, [oldest](const Point& point) { return point.time < oldest; });
}

}  // namespace citadel
