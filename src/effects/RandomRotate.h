#pragma once

#include <span>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"

namespace citadel {

enum class _Axis : int32_t { X = 0, Y = 1, Z = 2 };

std::span<const char* const> EnumNames(_Axis);

// Turns its object now and then to a random angle about one local axis, easing there: after a first wait of 1 to 5
// seconds, a new angle in [`min`, `max`] degrees every 3 to 5 seconds, approached at 3 to 5 times the frame time.
class RandomRotate : public Component {
    CITADEL_COMPONENT(RandomRotate)
public:
    _Axis rotateAxis = _Axis::X;
    float min = -30;  // degrees
    float max = 30;
    glm::quat targetRot{1, 0, 0, 0};
    float rotateSpeed = 0;

    void Fields(FieldVisitor& visitor) override;
    void Start() override;
    void Update() override;

private:
    Routine ChooseTargets();
};

}  // namespace citadel
