#include "app/SynthesizedSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace citadel {

namespace {

using Wave = SynthesizedSounds::_Wave;
using Note = SynthesizedSounds::Note;

// Each event gets its own contour so a player can tell them apart without looking: rising for good news,
// falling for bad news, noise for destruction and mechanics.
const std::vector<std::pair<const char*, std::vector<Note>>>& Recipes() {
    static const std::vector<std::pair<const char*, std::vector<Note>>> recipes = {
        {"GameWon",
         {{Wave::Square, 523, 523, 0.12f, 0.3f},
          {Wave::Square, 659, 659, 0.12f, 0.3f},
          {Wave::Square, 784, 784, 0.12f, 0.3f},
          {Wave::Square, 1047, 1047, 0.4f, 0.3f}}},
        {"GameLost",
         {{Wave::Square, 392, 392, 0.2f, 0.3f},
          {Wave::Square, 330, 330, 0.2f, 0.3f},
          {Wave::Square, 262, 196, 0.6f, 0.3f}}},
        {"LostLife", {{Wave::Square, 220, 110, 0.25f, 0.35f}}},
        {"NewWave", {{Wave::Sine, 330, 330, 0.1f}, {Wave::Sine, 440, 440, 0.25f}}},
        {"WaveCleared", {{Wave::Sine, 660, 660, 0.08f}, {Wave::Sine, 880, 880, 0.08f}, {Wave::Sine, 1320, 1320, 0.2f}}},
        {"CreepReachDestination", {{Wave::Sine, 180, 90, 0.3f, 0.6f}}},
        {"TowerDestroyed", {{Wave::Noise, 0, 0, 0.45f, 0.5f}}},
        {"TowerConstructing", {{Wave::Noise, 0, 0, 0.06f, 0.3f}, {Wave::Noise, 0, 0, 0.06f, 0.3f}}},
        {"TowerConstructed", {{Wave::Sine, 440, 880, 0.18f}}},
        {"TowerUpgraded", {{Wave::Sine, 523, 523, 0.08f}, {Wave::Sine, 784, 1047, 0.2f}}},
        {"TowerSold", {{Wave::Square, 1200, 1200, 0.05f, 0.2f}, {Wave::Square, 1600, 1600, 0.12f, 0.2f}}},
        {"AbilityActivated", {{Wave::Sine, 200, 1200, 0.3f}}},
        {"EnergyFull", {{Wave::Sine, 988, 988, 0.1f, 0.4f}, {Wave::Sine, 1319, 1319, 0.2f, 0.4f}}},
        {"FpsMode", {{Wave::Sine, 150, 600, 0.35f}}},
        {"FpsReload", {{Wave::Noise, 0, 0, 0.04f, 0.3f}, {Wave::Square, 300, 300, 0.06f, 0.2f}}},
        {"FpsSwitchWeapon", {{Wave::Square, 700, 500, 0.08f, 0.25f}}},
        {"PerkPurchased",
         {{Wave::Sine, 784, 784, 0.08f}, {Wave::Sine, 988, 988, 0.08f}, {Wave::Sine, 1175, 1175, 0.25f}}},
        // The spin machine: reels clattering to a stop, then the prize dropping in.
        {"spin",
         {{Wave::Square, 900, 900, 0.04f, 0.15f},
          {Wave::Square, 700, 700, 0.05f, 0.15f},
          {Wave::Square, 900, 900, 0.06f, 0.15f},
          {Wave::Square, 700, 700, 0.08f, 0.15f},
          {Wave::Square, 900, 900, 0.1f, 0.15f}}},
        {"Coin", {{Wave::Sine, 1319, 1319, 0.06f, 0.4f}, {Wave::Sine, 1760, 1760, 0.2f, 0.4f}}},
    };
    return recipes;
}

// A fixed-seed generator: the same noise every start, and no shared random state disturbed.
class NoiseSource {
public:
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    uint32_t state = 22222u;
};

float Oscillate(Wave wave, double phase, NoiseSource& noise) {
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(2 * std::numbers::pi * phase));
        case Wave::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case Wave::Noise:
            return noise.Next();
    }
    return 0;
}

// Linear rise, then an exponential fall that reaches silence exactly at the last sample, so notes never click.
float Envelope(float t, float seconds, float attack) {
    if (t < attack) return t / attack;
    const float remaining = (seconds - t) / (seconds - attack);
    return remaining * std::exp(-3.0f * (1.0f - remaining));
}

}  // namespace

SynthesizedSounds::SynthesizedSounds() {
    for (const auto& [name, notes] : Recipes()) clips.emplace(name, Render(notes));
}

const std::vector<float>* SynthesizedSounds::Find(const std::string& name) const {
    const auto found = clips.find(name);
    return found == clips.end() ? nullptr : &found->second;
}

std::vector<float> SynthesizedSounds::Render(const std::vector<Note>& notes) {
    std::vector<float> samples;
    for (const Note& note : notes) AppendNote(note, samples);
    return samples;
}

void SynthesizedSounds::AppendNote(const Note& note, std::vector<float>& samples) {
    const int count = static_cast<int>(note.seconds * kSampleRate);
    if (count <= 1) return;
    const float attack = std::min(note.attack, note.seconds / 2);
    NoiseSource noise;
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const float progress = static_cast<float>(i) / static_cast<float>(count - 1);
        const float hz = note.startHz + (note.endHz - note.startHz) * progress;
        samples.push_back(note.gain * Envelope(progress * note.seconds, note.seconds, attack) *
                          Oscillate(note.wave, phase, noise));
        phase = std::fmod(phase + hz / kSampleRate, 1.0);
    }
}

}  // namespace citadel
