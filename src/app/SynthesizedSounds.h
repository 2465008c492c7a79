#pragma once

#include <map>
#include <string>
#include <vector>

namespace citadel {

// The game's sound effects, made from oscillators when the program starts so that no sound files ship with it.
// Every clip is mono float PCM in -1..1 at `kSampleRate`, short, and fades to silence at its end.
class SynthesizedSounds {
public:
    static constexpr int kSampleRate = 44100;

    enum class _Wave { Sine, Square, Noise };

    // One note: a wave gliding from `startHz` to `endHz`, rising over `attack` seconds and then decaying.
    struct Note {
        _Wave wave;
        float startHz;
        float endHz;
        float seconds;
        float gain = 0.5f;
        float attack = 0.005f;
    };

    SynthesizedSounds();

    // The samples of the named clip, or nullptr when there is no clip of that name.
    const std::vector<float>* Find(const std::string& name) const;
    const std::map<std::string, std::vector<float>>& Clips() const { return clips; }

    // Notes played one after another.
    static std::vector<float> Render(const std::vector<Note>& notes);

private:
    static void AppendNote(const Note& note, std::vector<float>& samples);

    std::map<std::string, std::vector<float>> clips;
};

}  // namespace citadel
