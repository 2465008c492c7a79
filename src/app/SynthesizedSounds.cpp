/*
 * Renders each effect recipe and the two music scores in the constructor and files the samples by
 * name in two maps, which the lookups then only read.
 */
#include "app/SynthesizedSounds.h"

#include "app/MusicScore.h"
#include "app/SoundEffects.h"
#include "app/Synth.h"

namespace citadel {
namespace {

// Music sits under the effects: the mixer adds them, and a loud loop would bury the shots.
constexpr float kMusicPeak = 0.8f;

// The pointer leads into the map itself, so it is good only while the owning object lives.
const std::vector<float>* FindIn(const std::map<std::string, std::vector<float>>& clips, const std::string& name) {
    const auto found = clips.find(name);
    return found == clips.end() ? nullptr : &found->second;
}

}  // namespace

SynthesizedSounds::SynthesizedSounds() {
    for (const SoundEffects::Recipe& recipe : SoundEffects::Recipes()) {
        std::vector<float> samples = Synth::Render(recipe.notes);
        Synth::Normalize(samples, recipe.peak);
        // With two recipes of one name the first wins: emplace leaves an existing entry alone.
        effects.emplace(recipe.name, std::move(samples));
    }
    music.emplace(menuMusic, MusicScore::Menu().Render(kMusicPeak));
    music.emplace(battleMusic, MusicScore::Battle().Render(kMusicPeak));
}

const SynthesizedSounds& SynthesizedSounds::Shared() {
    // A function-local static is built once, even when several threads ask first together.
    static const SynthesizedSounds sounds;
    return sounds;
}

const std::vector<float>* SynthesizedSounds::Find(const std::string& name) const { return FindIn(effects, name); }

const std::vector<float>* SynthesizedSounds::FindMusic(const std::string& name) const { return FindIn(music, name); }

}  // namespace citadel
