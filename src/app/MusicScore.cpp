/*
 * Turns parts written as text into one block of samples. The two scores at the end fill in a tempo
 * and a list of parts; rendering measures the longest part, allocates a loop of that many steps
 * and mixes each part into it, repeating the short ones. Each note goes through its part's
 * instrument, a plain function that returns the synthesizer layers to sound. Loudness is levelled
 * last, so the gains in a score only balance its parts against each other.
 */
#include "app/MusicScore.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <sstream>

namespace citadel {
namespace {

using Wave = Synth::_Wave;
using Note = Synth::Note;

// A slow-opening pad of two saws a little apart in pitch: the chords under both tracks.
std::vector<Note> Pad(float hz, float seconds) {
    // Detuning by 0.4% each way puts the saws at about 438.2 and 441.8 Hz around 440, so they
    // drift slowly against each other instead of sounding like one louder wave.
    return {Synth::Tone(Wave::Saw, hz * 0.996f, seconds).Attack(0.35f).Release(0.45f).LowPass(700, 1100).Gain(0.5f),
            Synth::Tone(Wave::Saw, hz * 1.004f, seconds).Attack(0.35f).Release(0.45f).LowPass(1100, 700).Gain(0.5f)};
}

std::vector<Note> Pluck(float hz, float seconds) {
    // The main layer lasts 0.4 s longer than the written note, so a plucked string still rings
    // while the next one starts.
    return {Synth::Tone(Wave::Triangle, hz, seconds + 0.4f).Decay(3.5f).Release(0.2f).Gain(0.7f),
            Synth::Tone(Wave::Sine, hz * 2, seconds).Decay(6).Gain(0.2f)};
}

std::vector<Note> Lead(float hz, float seconds) {
    return {Synth::Tone(Wave::Square, hz, seconds)
                .Attack(0.01f)
                .Decay(1.5f)
                .Release(0.06f)
                .LowPass(2600, 1800)
                .Vibrato(5.5f, 0.004f)
                .Gain(0.5f)};
}

std::vector<Note> SoftBass(float hz, float seconds) {
    return {Synth::Tone(Wave::Sine, hz, seconds).Attack(0.01f).Release(0.08f).Gain(0.8f),
            Synth::Tone(Wave::Triangle, hz * 2, seconds).Attack(0.01f).Decay(3).Release(0.08f).Gain(0.2f)};
}

std::vector<Note> DrivingBass(float hz, float seconds) {
    return {Synth::Tone(Wave::Saw, hz, seconds).Attack(0.004f).Decay(4).Release(0.03f).LowPass(900, 300).Gain(0.8f),
            Synth::Tone(Wave::Sine, hz, seconds).Attack(0.004f).Release(0.03f).Gain(0.4f)};
}

std::vector<Note> Kick(float, float) {
    // Drums have fixed lengths: "x:8" and "x:4" sound the same hit, and the step count only says
    // when the next token starts.
    return {Synth::Tone(Wave::Sine, 120, 0.32f).Glide(42).Decay(11).Gain(1.0f),
            Synth::Noise(0.012f).LowPass(3000, 3000).Gain(0.3f)};
}

std::vector<Note> Snare(float, float) {
    return {Synth::Noise(0.2f).LowPass(6000, 2500).Decay(18).Gain(0.6f),
            Synth::Tone(Wave::Triangle, 190, 0.1f).Glide(160).Decay(30).Gain(0.5f)};
}

std::vector<Note> Hat(float, float) { return {Synth::Noise(0.05f).HighPass(7000, 7000).Decay(60).Gain(0.5f)}; }

std::vector<Note> Shaker(float, float) {
    return {Synth::Noise(0.08f).Attack(0.015f).HighPass(5000, 5000).Decay(40).Gain(0.4f)};
}

// A bar of one chord tone held all through, for each chord in turn.
std::string Held(const std::vector<std::string>& notes) {
    std::string steps;
    // Sixteen steps are four beats, so eight names fill 128 steps, the length of both tunes.
    for (const std::string& note : notes) steps += note + ":16 ";
    return steps;
}

}  // namespace

size_t MusicScore::StepSamples() const {
    // A beat has four steps: at 84 beats a minute one lasts 60 / 84 / 4 = 0.179 s, then rounded to
    // whole samples.
    return static_cast<size_t>(std::lround(Synth::kSampleRate * 60.0 / beatsPerMinute / 4.0));
}

std::vector<float> MusicScore::Render(float peak) const {
    int loopSteps = 0;
    for (const Part& part : parts) {
        int length = 0;
        Parse(part.steps, length);
        loopSteps = std::max(loopSteps, length);
    }
    std::vector<float> loop(static_cast<size_t>(loopSteps) * StepSamples(), 0.0f);
    for (const Part& part : parts) AddPart(part, loopSteps, loop);
    Synth::Normalize(loop, peak);
    return loop;
}

void MusicScore::AddPart(const Part& part, int loopSteps, std::vector<float>& loop) const {
    int length = 0;
    const std::vector<Event> events = Parse(part.steps, length);
    // A part without steps would never advance the repeat loop below, which would then run
    // forever.
    if (length == 0) return;
    // Taken from the rounded step, not from the tempo, so that notes stay on the grid the loop was
    // sized with.
    const double stepSeconds = static_cast<double>(StepSamples()) / Synth::kSampleRate;
    const auto add = [&](const Event& event, int step, float gain) {
        const float hz = event.midiNote < 0 ? 0.0f : Synth::Pitch(event.midiNote);
        for (Note note : part.instrument(hz, static_cast<float>(event.length * stepSeconds))) {
            // Added, not assigned: a layer may carry a start offset of its own within the note.
            note.at += static_cast<float>(step * stepSeconds);
            note.gain *= gain;
            Synth::Mix(note, loop, true);
        }
    };
    // The last repeat may overrun: 48 steps in a loop of 128 start at 0, 48 and 96, and the final
    // 16 wrap round to the start.
    for (int repeat = 0; repeat * length < loopSteps; ++repeat)
        for (const Event& event : events) {
            const int step = repeat * length + event.step;
            add(event, step, part.gain);
            // The menu tune's last note starts at step 124 with gain 0.5; its echo starts at 127
            // with 0.5 * 0.35 = 0.175 and sounds on into the loop's first steps.
            if (part.echoSteps > 0) add(event, step + part.echoSteps, part.gain * part.echoGain);
        }
}

std::vector<MusicScore::Event> MusicScore::Parse(const std::string& steps, int& length) {
    std::vector<Event> events;
    std::istringstream tokens(steps);
    std::string token;
    length = 0;
    while (tokens >> token) {
        if (token == "|") continue;
        const size_t colon = token.find(':');
        const int count = colon == std::string::npos ? 0 : std::atoi(token.c_str() + colon + 1);
        assert(count > 0 && "every step token gives its length");
        const std::string name = token.substr(0, colon);
        if (name != "r") events.push_back({length, count, name == "x" ? -1 : MidiNote(name)});
        // The running length is also the next event's start, so a rest moves it without leaving an
        // event.
        length += std::max(count, 0);
    }
    return events;
}

int MusicScore::MidiNote(const std::string& name) {
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    assert(!name.empty() && name[0] >= 'A' && name[0] <= 'G' && "a note name starts with its letter");
    int semitone = kSemitones[name[0] - 'A'];
    size_t at = 1;
    if (at < name.size() && (name[at] == '#' || name[at] == 'b')) semitone += name[at++] == '#' ? 1 : -1;
    // Octaves change at C and C4 is 60: "A4" gives 12 * 5 + 9 = 69, "Bb2" gives 12 * 3 + 11 - 1 =
    // 46.
    return 12 * (std::atoi(name.c_str() + at) + 1) + semitone;
}

// Calm and open, in A minor: a plucked tune with its echo over pads, a round bass and a soft pulse.
MusicScore MusicScore::Menu() {
    MusicScore score;
    score.beatsPerMinute = 84;
    // The three pads are the voices of one chord, read down the columns: A3 C4 E4, then F3 A3 C4.
    // Change a chord in all three and in the bass. The drums are one bar, repeated eight times.
    score.parts = {
        {&Pluck,
         "E5:4 C5:2 D5:2 E5:6 r:2 | F5:4 E5:2 C5:2 A4:6 r:2 | G4:2 A4:2 C5:4 E5:4 D5:4 | D5:6 B4:2 G4:6 r:2 | "
         "E5:4 A5:4 G5:2 E5:2 D5:4 | C5:4 D5:2 E5:2 F5:4 E5:4 | D5:4 F5:4 A5:4 F5:4 | E5:6 D5:2 B4:4 G#4:4",
         0.5f, 3, 0.35f},
        {&Pad, Held({"A3", "F3", "E3", "D3", "A3", "F3", "D3", "E3"}), 0.16f},
        {&Pad, Held({"C4", "A3", "G3", "G3", "C4", "A3", "F3", "G#3"}), 0.14f},
        {&Pad, Held({"E4", "C4", "C4", "B3", "E4", "C4", "A3", "B3"}), 0.12f},
        {&SoftBass,
         "A2:8 A2:6 E2:2 | F2:8 F2:6 C3:2 | C3:8 C3:6 G2:2 | G2:8 G2:6 D3:2 | A2:8 A2:6 E2:2 | F2:8 F2:6 C3:2 | "
         "D2:8 D2:6 A2:2 | E2:8 E2:6 B2:2",
         0.45f},
        {&Kick, "x:8 x:8", 0.35f},
        {&Shaker, "r:2 x:2 r:2 x:2 r:2 x:2 r:2 x:2", 0.12f},
    };
    return score;
}

// Driving, in D minor: a square-wave lead over pulsing eighth-note bass, pads and a full drum kit.
MusicScore MusicScore::Battle() {
    MusicScore score;
    score.beatsPerMinute = 132;
    const auto pulse = [](const std::vector<std::string>& roots) {
        std::string steps;
        for (const std::string& root : roots) {
            const std::string low = root + "2:2 ", high = root + "3:2 ";
            // Four low and high pairs of two steps each make 16 steps, one bar for each root.
            steps += low + high + low + high + low + high + low + high;
        }
        return steps;
    };
    // The bass roots follow the pads' chords bar by bar. A part made longer than 128 steps would
    // lengthen the whole loop and start the others over.
    score.parts = {
        {&Lead,
         "D5:2 D5:1 F5:1 A5:4 G5:2 F5:2 E5:2 F5:2 | D5:4 r:2 D5:2 F5:2 D5:2 Bb4:4 | C5:2 E5:2 G5:4 F5:2 E5:2 C5:4 | "
         "C#5:4 E5:4 A4:8 | A5:4 G5:2 F5:2 E5:2 F5:2 D5:4 | F5:2 G5:2 F5:2 D5:2 Bb4:4 D5:4 | "
         "G4:2 Bb4:2 D5:4 G5:4 F5:2 E5:2 | E5:4 C#5:4 A4:4 E5:4",
         0.32f, 3, 0.25f},
        {&Pad, Held({"D4", "D4", "E4", "C#4", "D4", "D4", "D4", "C#4"}), 0.1f},
        {&Pad, Held({"F4", "F4", "G4", "E4", "F4", "F4", "G4", "E4"}), 0.09f},
        {&Pad, Held({"A4", "Bb4", "C5", "A4", "A4", "Bb4", "Bb4", "A4"}), 0.08f},
        {&DrivingBass, pulse({"D", "Bb", "C", "A", "D", "Bb", "G", "A"}), 0.35f},
        {&Kick, "x:4 x:4 x:4 x:4", 0.5f},
        {&Snare, "r:4 x:4 r:4 x:4", 0.3f},
        {&Hat, "r:2 x:2 r:2 x:2 r:2 x:2 r:2 x:2", 0.14f},
    };
    return score;
}

}  // namespace citadel
