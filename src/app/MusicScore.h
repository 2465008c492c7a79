#pragma once

#include <string>
#include <vector>

#include "app/Synth.h"

namespace citadel {

// A music loop written as parts on a grid of steps (sixteenth notes), rendered by the synthesizer into one loop
// that repeats without a seam: notes and echoes that run past the end sound on at its start.
//
// A part's `steps` is a list of tokens separated by spaces, each a note name and octave ("A3", "C#5", "Bb2"), "x"
// (a drum hit: the instrument's own pitch) or "r" (a rest), followed by ":" and its length in steps. "|" may mark
// bars. A part shorter than the longest one repeats to fill the loop.
class MusicScore {
public:
    // The layers one note of an instrument sounds, at `hz` for `seconds`; a drum ignores `hz`.
    using Instrument = std::vector<Synth::Note> (*)(float hz, float seconds);

    struct Part {
        Instrument instrument;
        std::string steps;
        float gain = 1;
        int echoSteps = 0;  // 0: no echo; otherwise each note sounds again this many steps later
        float echoGain = 0;
    };

    float beatsPerMinute = 120;
    std::vector<Part> parts;

    // The loop, normalized so that its loudest sample is `peak`.
    std::vector<float> Render(float peak) const;
    // Samples in one step; a whole number, so that every bar of the loop has the same length.
    size_t StepSamples() const;

    static MusicScore Menu();
    static MusicScore Battle();

private:
    struct Event {
        int step;
        int length;
        int midiNote;  // -1 for a drum hit
    };

    // The events of a part written once; `length` receives its length in steps.
    static std::vector<Event> Parse(const std::string& steps, int& length);
    static int MidiNote(const std::string& name);
    void AddPart(const Part& part, int loopSteps, std::vector<float>& loop) const;
};

}  // namespace citadel
