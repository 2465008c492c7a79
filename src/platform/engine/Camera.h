#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ray.h"

namespace citadel {

// A view of the scene from its object along the object's forward (+z) axis, y up. Screen points are pixels of
// `Screen` with the origin at the bottom-left; their z is the distance along the view axis.
class Camera : public Component {
    CITADEL_COMPONENT(Camera)
public:
    bool orthographic = false;
    float fieldOfView = 60;      // vertical, degrees (perspective)
    float orthographicSize = 5;  // half the view height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool isMain = true;  // a candidate for `main()`

    void Fields(FieldVisitor& visitor) override;

    // The first enabled camera marked `isMain`, else the first enabled camera, else nullptr; "first" is the
    // order in which they were enabled.
    static Camera* main();

    // Starts on the near plane.
    Ray ScreenPointToRay(glm::vec3 screenPoint) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screenPoint) const;

private:
    void OnEnable() override;
    void OnDisable() override;

    // The view-space point at depth `depth` under the screen point (x, y).
    glm::vec3 ViewPointAt(glm::vec3 screenPoint, float depth) const;
    // Half the view's width and height at depth 1 (perspective) or at any depth (orthographic).
    glm::vec2 HalfExtent() const;
};

}  // namespace citadel
