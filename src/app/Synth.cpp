#include "app/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace citadel {
namespace {

using Wave = Synth::_Wave;

// Rounds the corner of a jump in a saw or a square over one sample on each side, so that high notes do not fold
// back as harsh tones below them.
double PolyBlep(double phase, double step) {
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

// A fixed-seed generator: the same sounds every start, and no shared random state disturbed.
class Synth::NoiseSource {
public:
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    uint32_t state = 22222u;
};

// A two-pole state-variable filter (trapezoidal form): stays stable while its cutoff moves every sample.
class Synth::Filter {
public:
    // The coefficients follow `cutoffHz` only when `retune` is set: a glide is smooth enough retuned now and then.
    float Process(float input, float cutoffHz, bool highPass, bool retune) {
        if (retune || a1 == 0) Tune(cutoffHz);
        const double v3 = input - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        return static_cast<float>(highPass ? input - kDamping * v1 - v2 : v2);
    }

private:
    static constexpr double kDamping = 1.2;  // a little under critical damping: a soft edge, no ringing

    void Tune(float cutoffHz) {
        const double limit = 0.45 * kSampleRate;
        const double g = std::tan(std::numbers::pi * std::clamp<double>(cutoffHz, 10.0, limit) / kSampleRate);
        a1 = 1.0 / (1.0 + g * (g + kDamping));
        a2 = g * a1;
        a3 = g * a2;
    }

    double a1 = 0, a2 = 0, a3 = 0;
    double ic1 = 0;
    double ic2 = 0;
};

Synth::Note Synth::Tone(_Wave wave, float hz, float seconds) {
    Note note;
    note.wave = wave;
    note.startHz = hz;
    note.endHz = hz;
    note.seconds = seconds;
    return note;
}

Synth::Note Synth::Noise(float seconds) { return Tone(_Wave::Noise, 0, seconds); }

float Synth::Pitch(int midiNote) { return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f); }

std::vector<float> Synth::Render(const std::vector<Note>& notes) {
    std::vector<float> samples;
    for (const Note& note : notes) Mix(note, samples, false);
    return samples;
}

float Synth::Oscillate(_Wave wave, double phase, double step, NoiseSource& noise) {
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(2 * std::numbers::pi * phase));
        case Wave::Triangle:
            return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
        case Wave::Saw:
            return static_cast<float>(2.0 * phase - 1.0 - PolyBlep(phase, step));
        case Wave::Square:
            return static_cast<float>((phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, step) -
                                      PolyBlep(std::fmod(phase + 0.5, 1.0), step));
        case Wave::Noise:
            return noise.Next();
    }
    return 0;
}

// Glides, the decay and the filter's coefficients advance by a factor per sample rather than being recomputed
// from the time: a loop of music is millions of samples, made while the game starts.
void Synth::Mix(const Note& note, std::vector<float>& samples, bool wrap) {
    const int count = static_cast<int>(note.seconds * kSampleRate);
    if (count <= 1 || (wrap && samples.empty())) return;
    const auto first = static_cast<size_t>(std::max(0.0f, note.at) * kSampleRate);
    if (!wrap && samples.size() < first + static_cast<size_t>(count))
        samples.resize(first + static_cast<size_t>(count));
    const double attack = std::max(1.0, static_cast<double>(note.attack) * kSampleRate);
    const double release = std::clamp(static_cast<double>(note.release) * kSampleRate, 1.0, count - 1.0);
    const auto perSample = [count](float from, float to) {
        return from > 0 && to > 0 ? std::pow(static_cast<double>(to) / from, 1.0 / (count - 1)) : 1.0;
    };
    const double glide = perSample(note.startHz, note.endHz);
    const double sweep = perSample(note.cutoffHz, note.cutoffEndHz);
    const double fall = std::exp(-static_cast<double>(note.decay) / kSampleRate);
    const double vibratoStep = 2 * std::numbers::pi * note.vibratoHz / kSampleRate;
    NoiseSource noise;
    Filter filter;
    double hz = note.startHz, cutoff = note.cutoffHz, decay = 1.0, phase = 0;
    float held = 0;
    for (int i = 0; i < count; ++i, hz *= glide, cutoff *= sweep, decay *= fall) {
        const double step =
            (note.vibratoHz > 0 ? hz * (1.0 + note.vibratoDepth * std::sin(vibratoStep * i)) : hz) / kSampleRate;
        float value = 0;
        if (note.wave == Wave::Noise) {
            // Sample-and-hold noise: a new value whenever the phase wraps, every sample when the pitch is 0.
            if (hz <= 0 || phase + step >= 1.0 || i == 0) held = noise.Next();
            value = held;
        } else {
            value = Oscillate(note.wave, phase, step, noise);
        }
        phase += step;
        if (phase >= 1.0) phase -= std::floor(phase);
        if (note.filter != _Filter::None)
            value = filter.Process(value, static_cast<float>(cutoff), note.filter == _Filter::HighPass, i % 16 == 0);
        const double envelope = std::min(1.0, i / attack) * decay * std::min(1.0, (count - 1 - i) / release);
        const size_t at = first + static_cast<size_t>(i);
        samples[wrap ? at % samples.size() : at] += static_cast<float>(note.gain * envelope * value);
    }
}

void Synth::Normalize(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (const float sample : samples) loudest = std::max(loudest, std::abs(sample));
    if (loudest <= 0) return;
    const float scale = peak / loudest;
    for (float& sample : samples) sample *= scale;
}

}  // namespace citadel
