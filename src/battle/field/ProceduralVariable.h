#pragma once

#include "platform/engine/FieldVisitor.h"

namespace citadel {

// A number that shapes generated waves: it grows linearly with the wave number, varies randomly by a fraction
// of itself and stays within its clamp.
class ProceduralVariable {
public:
    float startValue = 5;        // at wave number 0
    float incMultiplier = 1;     // added per wave number
    float devMultiplier = 0.2f;  // 0.2 = up to 20 % either way
    float minValue = 1;
    float maxValue = 50;

    ProceduralVariable() = default;
    ProceduralVariable(float start, float max) : startValue(start), maxValue(max) {}

    // `waveNumber` is 1-based. Draws one number from `Random`; truncate the result where a count is wanted.
    float GetValueAtWave(int waveNumber) const;

    void Fields(FieldVisitor& visitor);
};

}  // namespace citadel
