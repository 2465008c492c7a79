#include "app/SynthesizedSounds.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/SoundListener.h"
#include "platform/engine/FieldVisitor.h"
#include "progression/MachineScript.h"

namespace citadel {
namespace {

using Wave = SynthesizedSounds::_Wave;

// The clip names a freshly made listener plays.
class ClipNames : public FieldVisitor {
public:
    using FieldVisitor::Field;
    void Field(const char* name, std::string& value) override {
        if (name != nullptr && std::string(name).ends_with("Sound")) names.push_back(value);
    }
    std::vector<std::string> names;
};

std::vector<std::string> ListenerClipNames() {
    SoundListener listener;
    ClipNames visitor;
    listener.Fields(visitor);
    return visitor.names;
}

class SynthesizedSoundsTest : public ::testing::Test {
protected:
    static const SynthesizedSounds& Sounds() {
        static const SynthesizedSounds sounds;
        return sounds;
    }
};

TEST_F(SynthesizedSoundsTest, EveryClipTheListenerNamesExists) {
    const std::vector<std::string> names = ListenerClipNames();
    ASSERT_EQ(names.size(), 17u);
    for (const std::string& name : names) {
        const std::vector<float>* clip = Sounds().Find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_FALSE(clip->empty()) << name;
    }
    // The menus play two more: the spin machine's reels and its prize.
    for (const char* menuSound : {MachineScript::spinSound, MachineScript::coinSound})
        EXPECT_NE(Sounds().Find(menuSound), nullptr) << menuSound;
    EXPECT_EQ(Sounds().Clips().size(), names.size() + 2) << "a clip nobody plays";
}

TEST_F(SynthesizedSoundsTest, EveryEventSoundsDifferent) {
    std::set<std::vector<float>> distinct;
    for (const auto& [name, samples] : Sounds().Clips()) EXPECT_TRUE(distinct.insert(samples).second) << name;
}

TEST_F(SynthesizedSoundsTest, ClipsAreShortAudibleAndEndInSilence) {
    for (const auto& [name, samples] : Sounds().Clips()) {
        EXPECT_LE(samples.size(), static_cast<size_t>(2 * SynthesizedSounds::kSampleRate)) << name;
        const bool inRange = std::all_of(samples.begin(), samples.end(),
                                         [](float s) { return std::isfinite(s) && std::abs(s) <= 1.0f; });
        EXPECT_TRUE(inRange) << name;
        const float loudest = std::abs(*std::max_element(samples.begin(), samples.end(),
                                                         [](float a, float b) { return std::abs(a) < std::abs(b); }));
        EXPECT_GT(loudest, 0.1f) << name;
        EXPECT_NEAR(samples.back(), 0.0f, 1e-4f) << name;
    }
}

TEST_F(SynthesizedSoundsTest, UnknownNameHasNoClip) {
    EXPECT_EQ(Sounds().Find(""), nullptr);
    EXPECT_EQ(Sounds().Find("gameWonSound"), nullptr);
}

TEST_F(SynthesizedSoundsTest, NotesFollowEachOtherAtTheirLength) {
    struct Case {
        const char* what;
        std::vector<SynthesizedSounds::Note> notes;
        size_t samples;
    };
    const std::vector<Case> cases = {
        {"no notes", {}, 0},
        {"one note", {{Wave::Sine, 440, 440, 0.5f}}, 22050},
        {"two notes", {{Wave::Square, 200, 400, 0.1f}, {Wave::Noise, 0, 0, 0.2f}}, 4410 + 8820},
        {"a note too short to hear", {{Wave::Sine, 440, 440, 0.00001f}}, 0},
        {"a note of negative length", {{Wave::Sine, 440, 440, -1.0f}}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SynthesizedSounds::Render(c.notes).size(), c.samples) << c.what;
}

TEST_F(SynthesizedSoundsTest, ANoteStartsFromSilenceAndPeaksNearItsGain) {
    const std::vector<float> samples = SynthesizedSounds::Render({{Wave::Square, 100, 100, 0.2f, 0.8f, 0.01f}});
    EXPECT_FLOAT_EQ(samples.front(), 0.0f);
    const float loudest = *std::max_element(samples.begin(), samples.end());
    EXPECT_NEAR(loudest, 0.8f, 0.01f);
}

}  // namespace
}  // namespace citadel
