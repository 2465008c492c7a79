#include "battle/field/ProceduralVariable.h"

#include <algorithm>

#include "platform/engine/Random.h"

namespace citadel {

float ProceduralVariable::GetValueAtWave(int waveNumber) const {
    const float deviation = Random::Range(-devMultiplier, devMultiplier);
    const float value = (startValue + incMultiplier * static_cast<float>(waveNumber)) * (1 + deviation);
    // Not std::clamp: content may give a minimum above the maximum, and then the maximum wins.
    return std::min(std::max(value, minValue), maxValue);
}

void ProceduralVariable::Fields(FieldVisitor& visitor) {
    visitor.Field("startValue", startValue);
    visitor.Field("incMultiplier", incMultiplier);
    visitor.Field("devMultiplier", devMultiplier, FieldRange::AtLeast(0));
    visitor.Field("minValue", minValue);
    visitor.Field("maxValue", maxValue);
}

}  // namespace citadel
