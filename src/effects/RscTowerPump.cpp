/*
 * Start stores the resting position of the moved object, and Update places it relative to that
 * each frame, so no drift builds up.
 */
#include "effects/RscTowerPump.h"

#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(RscTowerPump);

void RscTowerPump::Fields(FieldVisitor& visitor) {
    visitor.Field("speed", speed);
    visitor.Field("mag", mag);
    visitor.Field("thisT", thisT);
}

Transform& RscTowerPump::Target() const { return thisT ? thisT->GetTransform() : GetTransform(); }

void RscTowerPump::Start() { origin = Target().GetLocalPosition(); }

void RscTowerPump::Update() {
    // The absolute value folds the sine's negative half over: with `mag` 1, both 0.5 and -0.5 dip
    // by 0.5.
    const float dip = mag * std::abs(std::sin(static_cast<float>(Time::GameTime()) * speed));
    Target().SetLocalPosition(origin - glm::vec3(0, dip, 0));
}

}  // namespace citadel
