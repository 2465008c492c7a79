#include "platform/engine/Random.h"

namespace citadel {
namespace {

// One step of splitmix64: neighbouring inputs (wave 7 and wave 8) come out unrelated, as seeds for separate
// sequences must be.
uint64_t Mix(uint64_t value) {
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

}  // namespace

Random::Branch::Branch(uint64_t branch) : saved(game) { game.Seed(Mix(runSeed ^ Mix(branch))); }

Random::Branch::~Branch() { game = saved; }

void Random::InitState(uint64_t seed) {
    runSeed = seed;
    game.Seed(seed);
    looks.Seed(seed ^ kLooksSalt);
}

float Random::Stream::Value() {
    // 24 random bits fill a float's mantissa exactly, so the result is never 1.
    return static_cast<float>(generator() >> 40) * (1.0f / 16777216.0f);
}

// Both ends included, as damage rolls and spreads are authored: the 24 bits are divided by their largest value.
float Random::Stream::Range(float min, float max) {
    const float fraction = static_cast<float>(generator() >> 40) * (1.0f / 16777215.0f);
    return min + (max - min) * fraction;
}

int Random::Stream::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(generator() % span));
}

}  // namespace citadel
