#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"

namespace citadel {

// A ribbon behind a moving object: the object's recent world positions, each kept for `time` seconds of game
// time. Render data: the engine records the points after every frame's updates, the front end draws them.
class TrailRenderer : public Component {
    CITADEL_COMPONENT(TrailRenderer)
public:
    struct Point {
        glm::vec3 position{0.0f};
        double time = 0;  // game time it was recorded
    };

    float time = 0.5f;               // seconds a point lasts
    float width = 0.1f;              // world units, at the head
    glm::vec4 color{1.0f};           // linear RGBA
    float minVertexDistance = 0.1f;  // the object moves this far before a new point is recorded

    void Fields(FieldVisitor& visitor) override;
    // Room for every point the trail can hold, taken when it comes into play (for a pooled shot, when its pool is
    // filled), so that no flight grows the list.
    void OnEnable() override;
    void LateUpdate() override;
    // An object leaving play takes its trail with it, so that it does not reappear drawn from the old place.
    void OnDisable() override;

    void Clear() { points.clear(); }
    const std::vector<Point>& Points() const { return points; }

private:
    void DropExpired();
    // One point a frame at most, each kept `time` seconds: the most a trail holds at the paced frame rate.
    size_t MostPoints() const;

    std::vector<Point> points;  // oldest first
};

}  // namespace citadel
