/*
 * Checks synthesized sound by its samples, without playing anything. Notes are built by Tone or
 * Noise and shaped by chained calls, then go either to Render, which returns a buffer of its own,
 * or to Mix, which adds to a buffer of the caller. The last test goes a level higher, where a
 * score turns patterns of steps into one loop. Lengths are compared as exact sample counts at
 * 44100 a second.
 */
#include "app/Synth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "app/MusicScore.h"

namespace citadel {
namespace {

using Wave = Synth::_Wave;

TEST(SynthTest, NotesLastTheirLengthFromWhereTheyStart) {
    struct Case {
        const char* what;
        std::vector<Synth::Note> notes;
        size_t samples;
    };
    // Half a second is 22050 samples. The late noise starts at sample 4410 and adds 8820, and
    // 0.00001 s is less than half a sample, so it rounds to none.
    const std::vector<Case> cases = {
        {"no notes", {}, 0},
        {"one note", {Synth::Tone(Wave::Sine, 440, 0.5f)}, 22050},
        {"a later note sets the end", {Synth::Tone(Wave::Square, 200, 0.1f), Synth::Noise(0.2f).At(0.1f)}, 4410 + 8820},
        {"an earlier note inside a longer one",
         {Synth::Tone(Wave::Saw, 100, 0.5f), Synth::Noise(0.1f).At(0.2f)},
         22050},
        {"a note too short to hear", {Synth::Tone(Wave::Sine, 440, 0.00001f)}, 0},
        {"a note of negative length", {Synth::Tone(Wave::Sine, 440, -1.0f)}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Synth::Render(c.notes).size(), c.samples) << c.what;
}

TEST(SynthTest, ANoteRisesFromSilencePeaksNearItsGainAndEndsInSilence) {
    for (const Wave wave : {Wave::Sine, Wave::Triangle, Wave::Saw, Wave::Square, Wave::Noise}) {
        SCOPED_TRACE(static_cast<int>(wave));
        const std::vector<float> samples = Synth::Render({Synth::Tone(wave, 100, 0.2f).Gain(0.8f).Attack(0.01f)});
        EXPECT_FLOAT_EQ(samples.front(), 0.0f);
        EXPECT_FLOAT_EQ(samples.back(), 0.0f);
        // The comparison goes by absolute value, so the element found may be negative; the outer
        // abs turns it into a level.
        const float loudest = std::abs(*std::max_element(samples.begin(), samples.end(),
                                                         [](float a, float b) { return std::abs(a) < std::abs(b); }));
        EXPECT_GT(loudest, 0.6f);
        EXPECT_LT(loudest, 0.9f);
    }
}

TEST(SynthTest, ALowPassTakesTheEdgeOffASquare) {
    // The largest step between neighbouring samples measures how sharp the edges of a wave are.
    const auto jumps = [](const std::vector<float>& samples) {
        float largest = 0;
        for (size_t i = 1; i < samples.size(); ++i) largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
        return largest;
    };
    const auto plain = Synth::Render({Synth::Tone(Wave::Square, 220, 0.2f)});
    const auto filtered = Synth::Render({Synth::Tone(Wave::Square, 220, 0.2f).LowPass(800, 800)});
    EXPECT_LT(jumps(filtered), 0.3f * jumps(plain));
}

TEST(SynthTest, ALoopWrapsWhatRunsPastItsEndToItsStart) {
    std::vector<float> loop(1000, 0.0f);
    const float seconds = 400.0f / Synth::kSampleRate;
    // The note covers samples 800 to 1199 of a loop of 1000, so its last 200 land on 0 to 199.
    // Sample 100 lies among them and sample 500 is not touched.
    Synth::Mix(Synth::Tone(Wave::Square, 2000, seconds).At(800.0f / Synth::kSampleRate).Gain(0.5f), loop, true);
    EXPECT_EQ(loop.size(), 1000u) << "a loop keeps its length";
    EXPECT_GT(std::abs(loop[100]), 0.1f) << "the note's end sounds at the start";
    EXPECT_FLOAT_EQ(loop[500], 0.0f);
    std::vector<float> none;
    Synth::Mix(Synth::Tone(Wave::Sine, 440, 0.1f), none, true);
    EXPECT_TRUE(none.empty()) << "an empty loop stays empty";
}

TEST(SynthTest, PitchFollowsEqualTemperament) {
    EXPECT_FLOAT_EQ(Synth::Pitch(69), 440.0f);
    EXPECT_NEAR(Synth::Pitch(60), 261.63f, 0.01f);
    // Twelve semitones above 69 double the frequency.
    EXPECT_NEAR(Synth::Pitch(81), 880.0f, 0.01f);
}

TEST(SynthTest, AScoreLoopsOverItsLongestPartInWholeSteps) {
    MusicScore score;
    score.beatsPerMinute = 120;
    const auto drum = [](float, float) { return std::vector<Synth::Note>{Synth::Noise(0.05f).Gain(0.5f)}; };
    // The first pattern is 4 + 4 = 8 steps long, the second 12 * 2 = 24.
    score.parts = {{drum, "x:4 | r:4"}, {drum, "x:2 x:2 x:2 x:2 x:2 x:2 x:2 x:2 x:2 x:2 x:2 x:2"}};
    // A beat lasts 0.5 s and a sixteenth 0.125 s, which is 5512.5 samples, rounded up to a whole
    // one.
    EXPECT_EQ(score.StepSamples(), 5513u) << "a sixteenth at 120 beats a minute";
    const std::vector<float> loop = score.Render(0.5f);
    EXPECT_EQ(loop.size(), 24 * score.StepSamples()) << "the longest part sets the loop";
    // The argument of Render is the peak that the finished loop is scaled to.
    EXPECT_NEAR(std::abs(*std::max_element(loop.begin(), loop.end(),
                                           [](float a, float b) { return std::abs(a) < std::abs(b); })),
                0.5f, 1e-5f);
}

}  // namespace
}  // namespace citadel
