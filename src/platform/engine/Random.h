#pragma once

#include <cstdint>
#include <random>

namespace citadel {

// The one source of randomness of the game, seeded per run so that the same seed replays the same battle.
// The mappings to ranges are written out here (not left to the standard library's distributions) so that a
// seed means the same sequence on every compiler.
class Random {
public:
    static constexpr uint64_t kDefaultSeed = 1;  // a new engine's, until the run seeds its own

    static void InitState(uint64_t seed);
    // Uniform in [0, 1).
    static float Value();
    // Uniform in [min, max] for floats; [min, max) for integers (an empty range gives min).
    static float Range(float min, float max);
    static int Range(int min, int maxExclusive);

private:
    static inline std::mt19937_64 generator{kDefaultSeed};
};

}  // namespace citadel
