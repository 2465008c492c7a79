/*
 * Holds the synthesized effects and music to what the game asks for and to what an ear would
 * notice. The names come from a listener's fields, the content files and a few constants, and each
 * must be found in the shared set. For the sound itself, helpers reduce samples to a peak, a
 * level, a spectrum or an envelope, and the tests set limits on these or on the distance between
 * two of them. The shapes are relative to their own loudest value, so two sounds do not count as
 * different just because one is louder.
 */
#include "app/SynthesizedSounds.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Synth.h"
#include "battle/core/SoundListener.h"
#include "platform/engine/Button.h"
#include "platform/engine/FieldVisitor.h"
#include "progression/MachineScript.h"

namespace citadel {
namespace {

constexpr float kSampleRate = Synth::kSampleRate;

// The clip names a freshly made listener plays.
class ClipNames : public FieldVisitor {
public:
    using FieldVisitor::Field;
    // Only string fields whose name ends in "Sound" are collected. The name is tested for null
    // first, because a std::string cannot be built from a null pointer. The using declaration
    // keeps the base overloads for other types visible, which this override would otherwise hide.
    void Field(const char* name, std::string& value) override {
        if (name != nullptr && std::string(name).ends_with("Sound")) names.push_back(value);
    }
    std::vector<std::string> names;
};

// No engine or scene is needed: the listener visits its own fields, which still hold their
// defaults.
std::vector<std::string> ListenerClipNames() {
    SoundListener listener;
    ClipNames visitor;
    listener.Fields(visitor);
    return visitor.names;
}

// Every value of `key` on components of type `type` anywhere in the content files.
void CollectContentNames(const nlohmann::json& node, const std::string& type, const std::string& key,
                         std::set<std::string>& names) {
    if (node.is_object()) {
        if (node.value("type", "") == type && node.contains(key)) names.insert(node[key].get<std::string>());
        // The search goes on below a match too, so a component nested in another one is found as
        // well.
        for (const auto& [_, child] : node.items()) CollectContentNames(child, type, key, names);
    } else if (node.is_array()) {
        for (const auto& child : node) CollectContentNames(child, type, key, names);
    }
}

// Reads the content from the source tree. A file that is not valid JSON makes parse throw, which
// fails the calling test; a name used many times is kept once.
std::set<std::string> ContentNames(const std::string& type, const std::string& key) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(CITADEL_SOURCE_DIR "/content")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream file(entry.path());
        CollectContentNames(nlohmann::json::parse(file), type, key, names);
    }
    return names;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (const float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

// The sum stops at the end of the samples but is divided by the full count, so a window that runs
// past the end treats the rest as silence. The lower bound of 1 avoids a division by zero.
float Rms(const std::vector<float>& samples, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count && i < samples.size(); ++i) sum += samples[i] * samples[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(std::max<size_t>(count, 1))));
}

// How loud the loudest 50 ms are: a short click is as audible as a long hum of the same level.
float LoudestRms(const std::vector<float>& samples) {
    const auto window = static_cast<size_t>(0.05f * kSampleRate);
    float loudest = 0;
    // Windows of 2205 samples start every 551, so a short click cut by the edge of one window lies
    // whole in another. The last windows are shortened to what is left and keep their true level.
    for (size_t from = 0; from < samples.size(); from += window / 4)
        loudest = std::max(loudest, Rms(samples, from, std::min(window, samples.size() - from)));
    return loudest;
}

// The floor of 1e-12 keeps the logarithm finite for silence, which comes out as -120 dB.
float Decibels(double power) { return static_cast<float>(10.0 * std::log10(std::max(power, 1e-12))); }

// Each value in decibels below the largest, no lower than -60: the shape, whatever the loudness.
std::vector<float> RelativeDecibels(const std::vector<double>& powers) {
    // The list must not be empty, since the result is dereferenced; the callers pass 24 or 300
    // values.
    const double top = *std::max_element(powers.begin(), powers.end());
    std::vector<float> shape;
    // The floor at -60 keeps differences between bands or moments that are all but silent from
    // swelling the distance between two sounds.
    for (const double power : powers) shape.push_back(std::max(-60.0f, Decibels(power) - Decibels(top)));
    return shape;
}

// Transforms the values in place and needs a length that is a power of two, because each pass
// joins halves of equal size.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Puts the values in bit-reversed order, with j counting along as the mirror of i: among 8
    // values, 1 (001) changes places with 4 (100). The test i < j swaps each pair once; a second
    // swap would undo the first.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass joins neighbouring transforms of half the length into one of full length, so 1024
    // values take ten passes. w is the factor that turns the second half, advanced by one step per
    // element.
    for (size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(length));
        for (size_t i = 0; i < n; i += length) {
            std::complex<double> w(1);
            for (size_t k = 0; k < length / 2; ++k, w *= turn) {
                const std::complex<double> u = a[i + k], v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
            }
        }
    }
}

// The power of the whole sound in 24 bands spaced evenly in pitch from 50 Hz to 16 kHz.
std::vector<float> Spectrum(const std::vector<float>& samples) {
    constexpr size_t kFrame = 1024;
    constexpr int kBands = 24;
    std::vector<double> bands(kBands, 0.0);
    // Frames overlap by half, and at that spacing the raised cosine windows add up to 1, so a
    // sound is weighed evenly wherever a frame happens to begin. A last frame that is only partly
    // filled keeps zeros for the rest.
    for (size_t from = 0; from < samples.size(); from += kFrame / 2) {
        std::vector<std::complex<double>> frame(kFrame);
        for (size_t i = 0; i < kFrame && from + i < samples.size(); ++i)
            frame[i] =
                samples[from + i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / kFrame));
        Fft(frame);
        // Bin 0 is left out because its logarithm has no finite value, and the upper half because
        // it mirrors the lower for real samples.
        for (size_t bin = 1; bin < kFrame / 2; ++bin) {
            const double hz = static_cast<double>(bin) * kSampleRate / kFrame;
            // Bins lie about 43 Hz apart. Bin 23, near 991 Hz, gives 24 * ln(19.8) / ln(320),
            // about 12.4, and so band 12. The cast cuts toward zero, which puts bin 1 at 43 Hz in
            // band 0 as well; bins above 16 kHz reach 24 or more and are dropped.
            const int band = static_cast<int>(kBands * std::log(hz / 50.0) / std::log(16000.0 / 50.0));
            if (band >= 0 && band < kBands) bands[static_cast<size_t>(band)] += std::norm(frame[bin]);
        }
    }
    return RelativeDecibels(bands);
}

// The loudness every 10 ms over three seconds: how the sound rises, repeats and dies away.
std::vector<float> Envelope(const std::vector<float>& samples) {
    const auto frame = static_cast<size_t>(0.01f * kSampleRate);
    std::vector<double> powers;
    // The list is filled to 300 entries of 441 samples whatever the length of the sound, with
    // silence after its end, because Distance compares entry by entry.
    for (size_t from = 0; powers.size() < 300; from += frame) {
        const float rms = from < samples.size() ? Rms(samples, from, frame) : 0.0f;
        // Squared because Decibels expects a power, not an amplitude.
        powers.push_back(static_cast<double>(rms) * rms);
    }
    return RelativeDecibels(powers);
}

// Root mean square of the differences; b must be at least as long as a. One large difference
// weighs heavily: 30 dB in a single band of 24 already gives sqrt(900 / 24), about 6.1.
float Distance(const std::vector<float>& a, const std::vector<float>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    return static_cast<float>(std::sqrt(sum / static_cast<double>(a.size())));
}

class SynthesizedSoundsTest : public ::testing::Test {
protected:
    static const SynthesizedSounds& Sounds() { return SynthesizedSounds::Shared(); }
};

TEST_F(SynthesizedSoundsTest, EverySoundTheGameAsksForExists) {
    const std::vector<std::string> listened = ListenerClipNames();
    // The fixed count guards the search below: if the fields were renamed and the visitor found
    // none, there would be nothing left to check.
    ASSERT_EQ(listened.size(), 18u);
    std::set<std::string> asked(listened.begin(), listened.end());
    const std::set<std::string> effects = ContentNames("EffectSound", "sound");
    EXPECT_GE(effects.size(), 15u) << "shots, hits, blasts and deaths are wired in the content";
    asked.insert(effects.begin(), effects.end());
    // These names are held in code, so neither the listener nor the content files would bring them
    // in.
    asked.insert({Button::defaultClickSound, MachineScript::spinSound, MachineScript::coinSound});
    for (const std::string& name : asked) EXPECT_NE(Sounds().Find(name), nullptr) << name;
    for (const std::string& track : ContentNames("SceneMusic", "music"))
        EXPECT_NE(Sounds().FindMusic(track), nullptr) << track;
    EXPECT_EQ(Sounds().Find(""), nullptr);
    // A name that belongs to no effect gives null instead of some default sound.
    EXPECT_EQ(Sounds().Find("gameWonSound"), nullptr);
    EXPECT_EQ(Sounds().Find(SynthesizedSounds::menuMusic), nullptr) << "music is no effect";
}

TEST_F(SynthesizedSoundsTest, EveryEffectIsAudibleUnclippedAndStartsAndEndsInSilence) {
    for (const auto& [name, samples] : Sounds().Effects()) {
        SCOPED_TRACE(name);
        // Asserted first, because front and back below need a sound that is not empty.
        ASSERT_GT(samples.size(), 100u);
        EXPECT_LE(samples.size(), static_cast<size_t>(2.5f * kSampleRate)) << "an effect is short";
        // Needed beside the peak checks: std::max in Peak passes over a NaN, so a broken sample
        // would not show there.
        EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s); }));
        EXPECT_LT(Peak(samples), 0.99f) << "clipped";
        EXPECT_GT(Peak(samples), 0.3f);
        EXPECT_GT(LoudestRms(samples), 0.05f) << "too quiet to hear";
        EXPECT_LT(std::abs(samples.front()), 0.02f) << "starts with a click";
        EXPECT_LT(std::abs(samples.back()), 1e-3f) << "ends with a click";
    }
}

// Two sounds are told apart when their spectra or their envelopes differ by this many decibels on average.
constexpr float kDistinctDecibels = 6.0f;

TEST_F(SynthesizedSoundsTest, EveryEffectSoundsDifferentFromEveryOther) {
    struct Print {
        std::string name;
        std::vector<float> spectrum;
        std::vector<float> envelope;
    };
    // The spectrum and envelope are worked out once per effect, before the pairs are compared,
    // since the transforms are the costly part.
    std::vector<Print> prints;
    for (const auto& [name, samples] : Sounds().Effects())
        prints.push_back({name, Spectrum(samples), Envelope(samples)});
    for (size_t a = 0; a < prints.size(); ++a)
        for (size_t b = a + 1; b < prints.size(); ++b) {
            const float spectral = Distance(prints[a].spectrum, prints[b].spectrum);
            const float envelope = Distance(prints[a].envelope, prints[b].envelope);
            // The larger distance decides, so two sounds with the same timbre pass if their rhythm
            // differs, and the other way round.
            EXPECT_GT(std::max(spectral, envelope), kDistinctDecibels)
                << prints[a].name << " and " << prints[b].name << " sound alike: spectra " << spectral
                << " dB, envelopes " << envelope << " dB apart";
        }
}

TEST_F(SynthesizedSoundsTest, EachMusicTrackIsALoudUnclippedLoopOfItsOwn) {
    ASSERT_EQ(Sounds().Music().size(), 2u);
    for (const auto& [name, loop] : Sounds().Music()) {
        SCOPED_TRACE(name);
        // Between 8 and 60 seconds long. The lower limit also gives the seam test more samples
        // than it looks at on either end.
        EXPECT_GE(loop.size(), static_cast<size_t>(8 * kSampleRate));
        EXPECT_LE(loop.size(), static_cast<size_t>(60 * kSampleRate));
        EXPECT_LT(Peak(loop), 0.99f);
        EXPECT_GT(Rms(loop, 0, loop.size()), 0.08f) << "music that is hardly there";
        // Every second of the loop has something playing: no gap in the middle of a track.
        for (size_t from = 0; from + Synth::kSampleRate <= loop.size(); from += Synth::kSampleRate)
            EXPECT_GT(Rms(loop, from, Synth::kSampleRate), 0.03f) << "silent at " << from / Synth::kSampleRate << " s";
    }
    const auto& menu = *Sounds().FindMusic(SynthesizedSounds::menuMusic);
    const auto& battle = *Sounds().FindMusic(SynthesizedSounds::battleMusic);
    // Only the spectra are compared, because Envelope covers no more than the first three seconds
    // of a track. The limit is half of the one for effects.
    EXPECT_GT(Distance(Spectrum(menu), Spectrum(battle)), 3.0f) << "the battle should not sound like the menus";
}

// At the seam the loop jumps no further from one sample to the next than it does anywhere near it.
TEST_F(SynthesizedSoundsTest, MusicLoopsWithoutAClickAtTheSeam) {
    for (const auto& [name, loop] : Sounds().Music()) {
        SCOPED_TRACE(name);
        const size_t n = loop.size();
        // A looping track plays its first sample straight after its last, so this is the step
        // heard at the seam.
        const float seam = std::abs(loop.front() - loop.back());
        float nearby = 0;
        // Looks at 511 steps on each side of the seam; the furthest index back is n - 512.
        for (size_t i = 1; i < 512; ++i) {
            nearby = std::max(nearby, std::abs(loop[i] - loop[i - 1]));
            nearby = std::max(nearby, std::abs(loop[n - i] - loop[n - i - 1]));
        }
        // The factor allows a seam somewhat steeper than its surroundings, and the small constant
        // covers a loop that is silent at both ends.
        EXPECT_LE(seam, 1.5f * nearby + 1e-4f) << "seam " << seam << ", nearby steps up to " << nearby;
        // The level runs on across the seam: the last and first tenth of a second differ as neighbours do.
        const auto tenth = static_cast<size_t>(0.1f * kSampleRate);
        const float before = Rms(loop, n - tenth, tenth), after = Rms(loop, 0, tenth);
        // 12 dB is about a factor of four in amplitude.
        EXPECT_LT(std::abs(Decibels(before * before) - Decibels(after * after)), 12.0f) << before << " to " << after;
    }
}

}  // namespace
}  // namespace citadel
