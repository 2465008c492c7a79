/*
 * Converts between screen pixels and world space, and picks the main camera from a shared list
 * that enabling and disabling keep up to date. The conversions pass through view space, where the
 * camera sits at the origin and looks along +z. Both directions take the view's size from
 * HalfExtent, which is what keeps them inverse to each other.
 */
#include "platform/engine/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(Camera);

namespace {
// Enabled cameras in the order they were enabled; cameras leave it when disabled, so it never dangles.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

void Camera::Fields(FieldVisitor& visitor) {
    visitor.Field("orthographic", orthographic);
    visitor.Field("fieldOfView", fieldOfView, FieldRange::Between(1, 179));
    visitor.Field("orthographicSize", orthographicSize, FieldRange::AtLeast(0));
    visitor.Field("nearClipPlane", nearClipPlane, FieldRange::AtLeast(0));
    visitor.Field("farClipPlane", farClipPlane, FieldRange::AtLeast(0));
    visitor.Field("isMain", isMain);
}

Camera* Camera::main() {
    const std::vector<Camera*>& cameras = EnabledCameras();
    auto tagged = std::find_if(cameras.begin(), cameras.end(), [](const Camera* camera) { return camera->isMain; });
    if (tagged != cameras.end()) return *tagged;
    return cameras.empty() ? nullptr : cameras.front();
}

void Camera::OnEnable() { EnabledCameras().push_back(this); }

void Camera::OnDisable() { std::erase(EnabledCameras(), this); }

glm::vec2 Camera::HalfExtent() const {
    const float aspect = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    // The perspective value is the half height at depth 1: a field of view of 60 gives tan(30°),
    // about 0.577, and a 1920 by 1080 screen then has a half width of about 1.026.
    const float halfHeight = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f);
    return {halfHeight * aspect, halfHeight};
}

glm::vec3 Camera::ViewPointAt(glm::vec3 screenPoint, float depth) const {
    // Maps 0 to -1 and the full screen width to 1, so pixel 960 of 1920 becomes 0, the middle of
    // the view.
    const glm::vec2 ndc{screenPoint.x / static_cast<float>(Screen::Width()) * 2 - 1,
                        screenPoint.y / static_cast<float>(Screen::Height()) * 2 - 1};
    // A perspective view widens in proportion to depth, while an orthographic one has the same
    // width at every depth.
    const glm::vec2 spread = ndc * HalfExtent() * (orthographic ? 1.0f : depth);
    return {spread.x, spread.y, depth};
}

Ray Camera::ScreenPointToRay(glm::vec3 screenPoint) const {
    const Transform& transform = GetTransform();
    const glm::vec3 nearPoint = ViewPointAt(screenPoint, nearClipPlane);
    // Perspective rays fan out from the camera's position through the point at depth 1, and the
    // near point lies on that same line. Orthographic rays are parallel and differ in their start
    // alone.
    const glm::vec3 direction = orthographic ? glm::vec3(0, 0, 1) : glm::normalize(ViewPointAt(screenPoint, 1.0f));
    const glm::quat rotation = transform.GetRotation();
    return {transform.GetPosition() + rotation * nearPoint, rotation * direction};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const Transform& transform = GetTransform();
    // Position comes off before the rotation is undone, the reverse of the order in
    // ScreenToWorldPoint. The object's scale plays no part in either.
    const glm::vec3 view = glm::inverse(transform.GetRotation()) * (world - transform.GetPosition());
    // A point in the camera's own plane has no perspective image; it is projected as if at depth 1.
    const float divide = orthographic || view.z == 0 ? 1.0f : view.z;
    // In perspective a point behind the camera has a negative depth, which mirrors it in x and y.
    // It can still land within the screen, so callers have to look at the returned z to tell.
    const glm::vec2 ndc = glm::vec2(view.x, view.y) / divide / HalfExtent();
    return {(ndc.x + 1) * 0.5f * static_cast<float>(Screen::Width()),
            (ndc.y + 1) * 0.5f * static_cast<float>(Screen::Height()), view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screenPoint) const {
    const Transform& transform = GetTransform();
    // The depth must be supplied in z. In perspective a z of 0 gives the camera's own position,
    // whatever the pixel.
    return transform.GetPosition() + transform.GetRotation() * ViewPointAt(screenPoint, screenPoint.z);
}

}  // namespace citadel
