#include "platform/engine/TrailRenderer.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/Application.h"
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

void TrailRenderer::OnEnable() { points.reserve(MostPoints()); }

void TrailRenderer::LateUpdate() {
    DropExpired();
    const glm::vec3 position = GetTransform().GetPosition();
    if (!points.empty() && glm::distance(points.back().position, position) < minVertexDistance) return;
    points.push_back({position, Time::GameTime()});
}

void TrailRenderer::OnDisable() { Clear(); }

size_t TrailRenderer::MostPoints() const {
    // A loop that runs unpaced runs at the display's rate, taken as the usual 60 refreshes a second.
    constexpr int kDisplayRate = 60;
    const int frameRate = Application::targetFrameRate > 0 ? Application::targetFrameRate : kDisplayRate;
    // The point of this frame and one for each frame of the last `time` seconds, both ends included.
    return static_cast<size_t>(std::ceil(time * static_cast<float>(frameRate))) + 2;
}

void TrailRenderer::DropExpired() {
    const double oldest = Time::GameTime() - time;
    std::erase_if(points, [oldest](const Point& point) { return point.time < oldest; });
}

}  // namespace citadel
