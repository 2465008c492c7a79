#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace citadel {

class MeshRenderer;

// A short-lived flash, blast or shock wave made of meshes: over `duration` seconds of game time the object grows
// from `startScale` to `endScale` times its authored scale, fast at first and easing out as a blast does, while
// every mesh on it and below it turns from its authored colour to `endColor`; then the meshes go dark until the
// object is enabled again. Effects come back from the object pool, so each enable starts over from the authored look.
class FlashFade : public Component {
    CITADEL_COMPONENT(FlashFade)
public:
    float duration = 0.4f;  // seconds
    float startScale = 0.2f;
    float endScale = 1.0f;
    glm::vec4 endColor{0.2f, 0.2f, 0.2f, 0.0f};  // RGBA the meshes reach at the end

    void Fields(FieldVisitor& visitor) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    struct Tint {
        Ref<MeshRenderer> mesh;
        glm::vec4 authored{1.0f};
    };

    void TakeMeshes();
    // `progress` runs from 0 (just enabled) to 1 (over).
    void Show(float progress);
    float Progress() const;

    glm::vec3 authoredScale{1.0f};
    std::vector<Tint> tints;
    float elapsed = 0;  // seconds since enabled
};

}  // namespace citadel
