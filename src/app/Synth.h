#pragma once

#include <cstdint>
#include <vector>

namespace citadel {

// The oscillators, filter and envelope every synthesized sound is made of. A sound is a list of notes mixed into
// one buffer of mono float samples at `kSampleRate`; a loop is mixed with wrapping, so that a note running past
// the end goes on at the start and the seam cannot be heard.
class Synth {
public:
    static constexpr int kSampleRate = 44100;

    enum class _Wave { Sine, Triangle, Saw, Square, Noise };
    enum class _Filter { None, LowPass, HighPass };

    // One note. Pitch glides exponentially from `startHz` to `endHz`, as an ear hears a glide; noise uses the pitch
    // as its sample rate (0: white), so that low noise rumbles. The level rises linearly over `attack` seconds,
    // falls by e every 1 / `decay` seconds (0 holds it) and fades to silence over the last `release` seconds. The
    // filter's cutoff glides from `cutoffHz` to `cutoffEndHz`. Built by chaining the setters below.
    struct Note {
        _Wave wave = _Wave::Sine;
        float startHz = 440;
        float endHz = 440;
        float seconds = 0.1f;
        float at = 0;  // seconds from the start of the sound
        float gain = 0.5f;
        float attack = 0.002f;
        float decay = 0;
        float release = 0.01f;
        _Filter filter = _Filter::None;
        float cutoffHz = 0;
        float cutoffEndHz = 0;
        float vibratoHz = 0;
        float vibratoDepth = 0;  // a fraction of the pitch

        Note& Glide(float hz) {
            endHz = hz;
            return *this;
        }
        Note& At(float seconds) {
            at = seconds;
            return *this;
        }
        Note& Gain(float value) {
            gain = value;
            return *this;
        }
        Note& Attack(float seconds) {
            attack = seconds;
            return *this;
        }
        Note& Decay(float perSecond) {
            decay = perSecond;
            return *this;
        }
        Note& Release(float seconds) {
            release = seconds;
            return *this;
        }
        Note& LowPass(float fromHz, float toHz) { return Filtered(_Filter::LowPass, fromHz, toHz); }
        Note& HighPass(float fromHz, float toHz) { return Filtered(_Filter::HighPass, fromHz, toHz); }
        Note& Vibrato(float hz, float depth) {
            vibratoHz = hz;
            vibratoDepth = depth;
            return *this;
        }

    private:
        Note& Filtered(_Filter kind, float fromHz, float toHz) {
            filter = kind;
            cutoffHz = fromHz;
            cutoffEndHz = toHz;
            return *this;
        }
    };

    static Note Tone(_Wave wave, float hz, float seconds);
    static Note Noise(float seconds);
    // Equal temperament from the MIDI note number (69 is A above middle C, 440 Hz).
    static float Pitch(int midiNote);

    // The notes mixed into a buffer just long enough for the last of them.
    static std::vector<float> Render(const std::vector<Note>& notes);
    // Adds `note` into `samples`. Without `wrap` the buffer grows to hold it; with it, a loop of fixed length, what
    // runs past the end is added at the start. A note shorter than two samples adds nothing.
    static void Mix(const Note& note, std::vector<float>& samples, bool wrap);
    // Scales the samples so that the loudest reaches `peak`; silence stays silence.
    static void Normalize(std::vector<float>& samples, float peak);

private:
    class NoiseSource;
    class Filter;
    static float Oscillate(_Wave wave, double phase, double step, NoiseSource& noise);
};

}  // namespace citadel
