#pragma once

#include <cstdint>
#include <random>

namespace citadel {

// The game's randomness, seeded per run so that the same seed replays the same battle. The mappings to ranges
// are written out here (not left to the standard library's distributions) so that a seed means the same sequence
// on every compiler.
//
// Two sequences come from one seed: the game's own (damage rolls, spawns, targets) and the looks' (`Looks()`:
// a flag's sway, a muzzle's flicker, the sparks of particles). Draws that change only how things look come from
// the second, so that placing, removing or retiming such an effect never shifts the game's sequence and with it
// every seeded battle. A `Branch` lends the game a third, made from the seed and a number, for what must come out
// the same whenever it is made.
class Random {
public:
    static constexpr uint64_t kDefaultSeed = 1;  // a new engine's, until the run seeds its own

    // One sequence and its mappings.
    class Stream {
    public:
        explicit Stream(uint64_t seed) : generator(seed) {}
        void Seed(uint64_t seed) { generator.seed(seed); }
        // Uniform in [0, 1).
        float Value();
        // Uniform in [min, max] for floats; [min, max) for integers (an empty range gives min).
        float Range(float min, float max);
        int Range(int min, int maxExclusive);

    private:
        std::mt19937_64 generator;
    };

    // While it lives, the game's sequence is one of its own: the run's seed and `branch` alone decide what it
    // yields, however much was drawn before, and the game's sequence goes on afterwards as if nothing had been drawn.
    // For results that must not depend on when they are made (a wave generated early for its preview).
    class Branch {
    public:
        explicit Branch(uint64_t branch);
        ~Branch();
        Branch(const Branch&) = delete;
        Branch& operator=(const Branch&) = delete;

    private:
        Stream saved;
    };

    // Seeds both sequences.
    static void InitState(uint64_t seed);
    // The game's sequence.
    static float Value() { return game.Value(); }
    static float Range(float min, float max) { return game.Range(min, max); }
    static int Range(int min, int maxExclusive) { return game.Range(min, maxExclusive); }
    // The looks' sequence.
    static Stream& Looks() { return looks; }

private:
    // The looks' seed is the game's moved by a fixed odd number, so the two sequences never run in step.
    static constexpr uint64_t kLooksSalt = 0x9E3779B97F4A7C15ull;

    static inline Stream game{kDefaultSeed};
    static inline Stream looks{kDefaultSeed ^ kLooksSalt};
    static inline uint64_t runSeed = kDefaultSeed;
};

}  // namespace citadel
