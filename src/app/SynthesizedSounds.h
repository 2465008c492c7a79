#pragma once

#include <map>
#include <string>
#include <vector>

namespace citadel {

// The game's sound effects and music, synthesized when the program starts so that no sound files ship with it.
// Every clip is mono float PCM in -1..1 at `Synth::kSampleRate`. Effects are short, start and end in silence; music
// tracks are loops whose last sample leads into their first.
class SynthesizedSounds {
public:
    static constexpr const char* menuMusic = "MenuMusic";
    static constexpr const char* battleMusic = "BattleMusic";

    SynthesizedSounds();
    // Made on first use and kept for the process: synthesis takes a moment, and the samples never change.
    static const SynthesizedSounds& Shared();

    // The samples of the named effect or music track, or nullptr when there is none of that name.
    const std::vector<float>* Find(const std::string& name) const;
    const std::vector<float>* FindMusic(const std::string& name) const;
    const std::map<std::string, std::vector<float>>& Effects() const { return effects; }
    const std::map<std::string, std::vector<float>>& Music() const { return music; }

private:
    std::map<std::string, std::vector<float>> effects;
    std::map<std::string, std::vector<float>> music;
};

}  // namespace citadel
