/*
 * Describes the game's sounds as data: a table of named recipes, with no audio samples computed
 * here. Short helpers wrap the note constructors of Synth, and the recipes shape the resulting
 * notes by chaining setters; two more helpers build runs of notes and append further notes to
 * them. Three functions return the recipes for battle events, combat and the interface, and
 * Recipes() joins these lists on its first call and keeps the result. A recipe's notes have the
 * form Synth::Render takes, and its peak is the level Synth::Normalize scales to.
 */
#include "app/SoundEffects.h"

namespace citadel {
namespace {

using Wave = Synth::_Wave;
using Note = Synth::Note;

// These helpers return a note by value with the defaults of Synth::Note: gain 0.5, a 2 ms attack,
// a 10 ms release, no decay, no filter and a start at 0. The setters then change that temporary
// and return a reference to it, so a finished chain has to be copied within the same expression,
// as the braced lists and push_back do; a reference kept beyond it would dangle.
Note Sine(float hz, float seconds) { return Synth::Tone(Wave::Sine, hz, seconds); }
// The triangle starts a cycle at its highest value, 1, not at 0, so the attack ramp is what keeps
// the note from opening with a click. The default 2 ms spreads that rise over about 88 samples.
Note Triangle(float hz, float seconds) { return Synth::Tone(Wave::Triangle, hz, seconds); }
// A saw carries all the harmonics of its pitch, which gives a moving LowPass much to work on. The
// cutoff glides by a constant factor per sample, so NewWave's sweep from 500 to 2200 Hz passes
// about 1050 Hz halfway through, not 1350.
Note Saw(float hz, float seconds) { return Synth::Tone(Wave::Saw, hz, seconds); }
Note Square(float hz, float seconds) { return Synth::Tone(Wave::Square, hz, seconds); }
// Synth::Noise sets the pitch to 0, which makes the mixer draw a new random value for each sample.
// Glide and Vibrato have no effect on such a note, because both scale a pitch that stays 0; Grit
// is the one to use when the noise needs a pitch. The generator restarts from the same seed for
// each note, so equal noise notes, such as the three taps of TowerConstructing, sound exactly
// alike.
Note Noise(float seconds) { return Synth::Noise(seconds); }
// Noise held for 1 / `hz` seconds at a time: grit and rumble rather than hiss.
Note Grit(float hz, float seconds) { return Synth::Tone(Wave::Noise, hz, seconds); }

// Notes of `wave` one after another from `start`, each `step` seconds after the last and sounding `length`.
std::vector<Note> Arpeggio(Wave wave, const std::vector<int>& midiNotes, float start, float step, float length,
                           float gain) {
    std::vector<Note> notes;
    // Start times are computed from the index, so the run keeps its spacing whatever `length` is,
    // and notes overlap when `length` exceeds `step`. GameWon's four notes start at 0, 0.11, 0.22
    // and 0.33 s and last 0.3 s; its closing chord is placed at 0.44 s, where a fifth note would
    // fall. GameLost (3 x 0.28 = 0.84) and TowerUpgraded (4 x 0.07 = 0.28) follow the same sum, so
    // a change of step or note count means moving the At() of the closing notes too.
    for (size_t i = 0; i < midiNotes.size(); ++i)
        notes.push_back(Synth::Tone(wave, Synth::Pitch(midiNotes[i]), length)
                            .At(start + step * static_cast<float>(i))
                            .Gain(gain)
                            .Decay(4));
    return notes;
}

// Takes `first` by value so that it can grow and be returned without changing the caller's list.
// The order of the joined notes does not affect timing: `second` is not shifted to follow `first`,
// and its notes sound at their own At() times.
std::vector<Note> Join(std::vector<Note> first, const std::vector<Note>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The battle's own events: the end, lives, waves, towers, abilities and the first-person weapon.
std::vector<SoundEffects::Recipe> BattleEvents() {
    // The fields are the name, the peak and the notes. Gains set the balance between the notes of
    // one sound, while the peak sets its level among the other sounds. The order of setters in a
    // chain does not matter, except that LowPass and HighPass write the same fields, so a note has
    // one filter and the last call wins. A sound lasts until its latest note ends: GameWon's chord
    // starts at 0.44 s and lasts 1.1 s, which makes 1.54 s.
    return {
        {"GameWon", 0.9f,
         Join(Arpeggio(Wave::Square, {72, 76, 79, 84}, 0, 0.11f, 0.3f, 0.3f),
              {Triangle(Synth::Pitch(84), 1.1f).At(0.44f).Gain(0.5f).Decay(1.5f).Release(0.4f).Vibrato(5, 0.004f),
               Triangle(Synth::Pitch(76), 1.1f).At(0.44f).Gain(0.35f).Decay(1.5f).Release(0.4f),
               Sine(Synth::Pitch(60), 1.1f).At(0.44f).Gain(0.4f).Decay(1.5f).Release(0.4f)})},
        {"GameLost", 0.85f,
         Join(Arpeggio(Wave::Saw, {67, 63, 60}, 0, 0.28f, 0.4f, 0.3f), {Saw(Synth::Pitch(48), 1.2f)
                                                                            .Glide(Synth::Pitch(43))
                                                                            .At(0.84f)
                                                                            .Gain(0.45f)
                                                                            .LowPass(1200, 150)
                                                                            .Decay(1)
                                                                            .Release(0.5f)})},
        {"LostLife",
         0.8f,
         {Square(880, 0.16f).Glide(700).Gain(0.3f).LowPass(3000, 1500).Decay(6),
          Square(700, 0.26f).Glide(520).At(0.17f).Gain(0.3f).LowPass(3000, 900).Decay(5),
          Sine(90, 0.3f).Glide(55).Gain(0.6f).Decay(10)}},
        {"NewWave",
         0.8f,
         {Saw(220, 0.9f).Glide(233).Attack(0.09f).Gain(0.4f).LowPass(500, 2200).Release(0.3f).Vibrato(5, 0.006f),
          Saw(330, 0.9f).Glide(349).Attack(0.12f).Gain(0.25f).LowPass(500, 2200).Release(0.3f)}},
        {"WaveCleared",
         0.75f,
         {Sine(1046.5f, 0.9f).Gain(0.4f).Decay(4), Sine(1318.5f, 0.8f).At(0.09f).Gain(0.35f).Decay(4),
          Sine(1568, 0.75f).At(0.18f).Gain(0.35f).Decay(4), Triangle(2093, 0.6f).At(0.27f).Gain(0.2f).Decay(5)}},
        {"CreepReachDestination",
         0.75f,
         {Sine(110, 0.55f).Glide(70).Gain(0.6f).Decay(5), Noise(0.3f).Gain(0.3f).LowPass(500, 150).Decay(9)}},
        {"TowerDestroyed",
         0.8f,
         {Grit(3000, 0.9f).Gain(0.6f).LowPass(1500, 180).Decay(3.5f), Sine(62, 0.7f).Glide(40).Gain(0.5f).Decay(5),
          Grit(900, 0.5f).At(0.25f).Gain(0.3f).LowPass(900, 200).Decay(6)}},
        {"TowerConstructing",
         0.55f,
         {Noise(0.05f).HighPass(1200, 1200).Gain(0.5f).Decay(60), Triangle(420, 0.05f).Gain(0.4f).Decay(50),
          Noise(0.05f).At(0.13f).HighPass(1200, 1200).Gain(0.5f).Decay(60),
          Triangle(400, 0.05f).At(0.13f).Gain(0.4f).Decay(50),
          Noise(0.05f).At(0.26f).HighPass(1200, 1200).Gain(0.5f).Decay(60),
          Triangle(440, 0.05f).At(0.26f).Gain(0.4f).Decay(50)}},
        {"TowerConstructed",
         0.7f,
         {Triangle(196, 0.12f).Gain(0.5f).Decay(25), Noise(0.05f).LowPass(2500, 800).Gain(0.4f).Decay(50),
          Sine(784, 0.45f).At(0.08f).Gain(0.4f).Decay(6), Sine(1175, 0.4f).At(0.08f).Gain(0.2f).Decay(7)}},
        {"TowerUpgraded", 0.75f,
         Join(Arpeggio(Wave::Triangle, {67, 72, 76, 79}, 0, 0.07f, 0.3f, 0.4f),
              {Sine(Synth::Pitch(84), 0.5f).At(0.28f).Gain(0.3f).Decay(4).Vibrato(7, 0.005f)})},
        {"TowerSold",
         0.7f,
         {Noise(0.06f).HighPass(3000, 3000).Gain(0.4f).Decay(40), Square(1568, 0.12f).At(0.03f).Gain(0.25f).Decay(20),
          Square(2093, 0.3f).At(0.12f).Gain(0.25f).Decay(10)}},
        {"AbilityActivated",
         0.7f,
         {Noise(0.4f).Attack(0.08f).LowPass(300, 6000).Gain(0.5f).Release(0.15f),
          Sine(300, 0.4f).Glide(900).Attack(0.05f).Gain(0.3f).Release(0.15f)}},
        {"EnergyFull",
         0.65f,
         {Triangle(1318.5f, 0.7f).Gain(0.4f).Decay(3).Vibrato(9, 0.01f),
          Triangle(1760, 0.6f).At(0.1f).Gain(0.35f).Decay(3).Vibrato(9, 0.01f)}},
        {"FpsMode", 0.65f, {Saw(110, 0.45f).Glide(330).Gain(0.5f).LowPass(400, 1800).Attack(0.05f).Release(0.1f)}},
        {"FpsReload",
         0.6f,
         {Noise(0.04f).HighPass(2500, 2500).Gain(0.6f).Decay(70), Square(300, 0.04f).Gain(0.3f).Decay(60),
          Noise(0.06f).At(0.2f).HighPass(1800, 1800).Gain(0.6f).Decay(50),
          Square(220, 0.05f).At(0.2f).Gain(0.3f).Decay(50)}},
        {"FpsSwitchWeapon",
         0.6f,
         {Square(700, 0.13f).Glide(500).Gain(0.3f).LowPass(4000, 1500).Decay(20),
          Noise(0.06f).HighPass(3500, 3500).Gain(0.4f).Decay(40)}},
        {"FpsShoot",
         0.85f,
         {Noise(0.22f).LowPass(9000, 1200).Gain(0.7f).Decay(18), Sine(160, 0.18f).Glide(55).Gain(0.6f).Decay(18)}},
        {"PerkPurchased", 0.7f,
         Join(Arpeggio(Wave::Sine, {79, 83, 86, 91}, 0, 0.07f, 0.35f, 0.35f),
              {Noise(0.5f).HighPass(6000, 9000).At(0.1f).Gain(0.06f).Decay(5)})},
    };
}

// What towers, shots and creeps do many times a battle: quiet, short and each line its own.
std::vector<SoundEffects::Recipe> Combat() {
    // The peaks keep frequent sounds below rare ones: hits sit at 0.35 and shots at 0.4 to 0.5,
    // against 0.7 for Explosion and 0.95 for AtomBlast. A high Decay makes a sound short whatever
    // its length: ShotGun's noise, at 45 per second over 0.08 s, has fallen to about 3% by its
    // end. FrostNova's three triangles start 0.05 s apart but get shorter by the same amount, so
    // they all stop at 0.8 s.
    return {
        {"ShotGun",
         0.45f,
         {Noise(0.08f).LowPass(5000, 900).Gain(0.6f).Decay(45), Sine(220, 0.07f).Glide(90).Gain(0.5f).Decay(35)}},
        {"ShotLaser",
         0.4f,
         {Saw(1800, 0.16f).Glide(300).LowPass(7000, 2500).Gain(0.4f).Decay(14),
          Square(900, 0.14f).Glide(150).Gain(0.15f).Decay(16)}},
        {"ShotMissile",
         0.5f,
         {Noise(0.4f).Attack(0.03f).LowPass(700, 3200).Gain(0.5f).Decay(4).Release(0.15f),
          Saw(90, 0.35f).Glide(150).LowPass(500, 500).Gain(0.3f).Release(0.1f)}},
        {"ShotFire",
         0.45f,
         {Noise(0.32f).Attack(0.025f).LowPass(1800, 350).Gain(0.6f).Decay(6), Sine(85, 0.25f).Gain(0.3f).Decay(10)}},
        {"ShotFrost",
         0.4f,
         {Triangle(2600, 0.2f).Glide(1700).Gain(0.4f).Decay(12),
          Sine(3100, 0.18f).Gain(0.2f).Decay(14).Vibrato(30, 0.02f),
          Noise(0.1f).HighPass(6000, 6000).Gain(0.15f).Decay(30)}},
        {"PulseWave",
         0.5f,
         {Sine(95, 0.45f).Glide(40).Gain(0.6f).Decay(6), Saw(190, 0.35f).LowPass(700, 100).Gain(0.3f).Decay(7)}},
        {"RootPulse",
         0.45f,
         {Triangle(140, 0.3f).Glide(85).Gain(0.5f).Decay(14),
          Grit(800, 0.25f).LowPass(700, 300).Gain(0.35f).Decay(12)}},
        {"Hit",
         0.35f,
         {Noise(0.05f).HighPass(1500, 1500).Gain(0.5f).Decay(70), Square(1200, 0.03f).Glide(800).Gain(0.2f).Decay(60)}},
        {"HitFire",
         0.35f,
         {Noise(0.3f).HighPass(3000, 5500).Gain(0.5f).Decay(9), Grit(2200, 0.2f).Gain(0.15f).Decay(14)}},
        {"HitFrost",
         0.35f,
         {Sine(3520, 0.18f).Gain(0.3f).Decay(18), Sine(4186, 0.15f).At(0.02f).Gain(0.25f).Decay(20),
          Sine(2637, 0.2f).At(0.04f).Gain(0.25f).Decay(16), Noise(0.06f).HighPass(7000, 7000).Gain(0.2f).Decay(40)}},
        {"Explosion",
         0.7f,
         {Grit(6000, 0.85f).LowPass(2800, 150).Gain(0.7f).Decay(4.5f), Sine(70, 0.55f).Glide(35).Gain(0.6f).Decay(6)}},
        {"CreepDeath",
         0.45f,
         {Sine(620, 0.14f).Glide(140).Gain(0.5f).Decay(14), Noise(0.08f).LowPass(2200, 600).Gain(0.3f).Decay(35)}},
        {"AtomBlast",
         0.95f,
         {Noise(1.9f).LowPass(1600, 60).Gain(0.7f).Decay(1.8f), Sine(52, 1.6f).Glide(24).Gain(0.6f).Decay(2),
          Grit(4000, 1.2f).At(0.15f).HighPass(2500, 1200).Gain(0.12f).Decay(3)}},
        {"FrostNova",
         0.7f,
         {Noise(0.8f).Attack(0.04f).HighPass(4500, 1500).Gain(0.3f).Decay(3),
          Triangle(1760, 0.8f).Gain(0.25f).Decay(3).Vibrato(11, 0.01f),
          Triangle(2217.5f, 0.75f).At(0.05f).Gain(0.2f).Decay(3), Triangle(2637, 0.7f).At(0.1f).Gain(0.2f).Decay(3)}},
        {"Thunder",
         0.85f,
         {Noise(0.12f).HighPass(2000, 2000).Gain(0.6f).Decay(35),
          Grit(400, 1.3f).LowPass(600, 90).Gain(0.7f).Decay(2.5f)}},
        {"WarCry",
         0.75f,
         {Sine(85, 0.2f).Glide(50).Gain(0.6f).Decay(14), Sine(85, 0.2f).Glide(50).At(0.14f).Gain(0.6f).Decay(14),
          Sine(95, 0.25f).Glide(50).At(0.28f).Gain(0.7f).Decay(12),
          Saw(300, 0.55f)
              .Glide(450)
              .At(0.3f)
              .Attack(0.04f)
              .LowPass(900, 2400)
              .Gain(0.3f)
              .Release(0.2f)
              .Vibrato(7, 0.015f)}},
        {"Repair",
         0.6f,
         {Sine(523, 0.6f).Glide(1046).Attack(0.05f).Gain(0.4f).Release(0.25f),
          Triangle(1568, 0.5f).At(0.2f).Gain(0.2f).Decay(5).Vibrato(8, 0.01f)}},
        {"Coin", 0.6f, {Square(1976, 0.08f).Gain(0.3f).Decay(10), Square(2637, 0.35f).At(0.07f).Gain(0.3f).Decay(9)}},
    };
}

// Menus and announcements: taps, the spin machine and what the battle interface calls out.
std::vector<SoundEffects::Recipe> Interface() {
    // Built ahead of the table because a braced list cannot hold a loop.
    std::vector<Note> ratchet;
    // Fourteen clicks of 0.03 s start 0.065 s apart, which leaves a gap of 0.035 s between them.
    // The last starts at 13 x 0.065 = 0.845 s and ends at 0.875 s, just inside the 0.9 s tone
    // added below; more clicks or a wider spacing would run past that tone.
    for (int i = 0; i < 14; ++i)
        ratchet.push_back(Noise(0.03f).At(0.065f * static_cast<float>(i)).HighPass(3000, 3000).Gain(0.5f).Decay(90));
    // Rises one octave under the clicks. Without a Decay it holds its level until the release
    // fades it over the last 0.2 s.
    ratchet.push_back(Triangle(600, 0.9f).Glide(1200).Gain(0.15f).Release(0.2f));
    // Click's noise sets no envelope of its own: the default 2 ms attack and 10 ms release fill
    // its 0.012 s exactly, so it rises and fades at once with no steady part.
    return {
        {"Click",
         0.5f,
         {Sine(1000, 0.035f).Glide(750).Gain(0.5f).Decay(70), Noise(0.012f).HighPass(4000, 4000).Gain(0.3f)}},
        {"spin", 0.55f, ratchet},
        {"BossArrival",
         0.9f,
         {Saw(73.4f, 1.7f).Attack(0.25f).LowPass(350, 1000).Gain(0.45f).Release(0.5f).Vibrato(3, 0.008f),
          Saw(110, 1.7f).Attack(0.3f).LowPass(350, 1000).Gain(0.3f).Release(0.5f),
          Sine(55, 0.6f).Glide(35).Gain(0.6f).Decay(5), Grit(2000, 0.4f).LowPass(1200, 200).Gain(0.3f).Decay(8)}},
        {"LastWave",
         0.8f,
         {Square(440, 0.17f).LowPass(1600, 1600).Gain(0.35f).Release(0.04f),
          Square(440, 0.17f).At(0.22f).LowPass(1600, 1600).Gain(0.35f).Release(0.04f),
          Square(587, 0.45f).At(0.44f).LowPass(1600, 1000).Gain(0.35f).Release(0.15f)}},
        {"CountdownTick", 0.55f, {Triangle(1200, 0.07f).Gain(0.5f).Decay(45), Sine(2400, 0.05f).Gain(0.2f).Decay(60)}},
    };
}

}  // namespace

// Hands out a reference to one table shared by all callers, which stays unchanged and valid until
// the program's static objects are destroyed.
const std::vector<SoundEffects::Recipe>& SoundEffects::Recipes() {
    // The lambda runs once, on the first call, and the language makes other threads that arrive
    // meanwhile wait for it. Later calls only return the finished table.
    static const std::vector<Recipe> recipes = [] {
        std::vector<Recipe> all = BattleEvents();
        // Appends combat and then interface recipes, so the table's order is battle, combat,
        // interface. The elements of a braced list are const and cannot be moved from, so the
        // recipes are copied here, a cost paid once.
        for (auto part : {Combat(), Interface()}) all.insert(all.end(), part.begin(), part.end());
        return all;
    }();
    return recipes;
}

}  // namespace citadel
