#include "platform/engine/Random.h"

namespace citadel {

void Random::InitState(uint64_t seed) { generator.seed(seed); }

float Random::Value() {
    // 24 random bits fill a float's mantissa exactly, so the result is never 1.
    return static_cast<float>(generator() >> 40) * (1.0f / 16777216.0f);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(generator() % span));
}

}  // namespace citadel
