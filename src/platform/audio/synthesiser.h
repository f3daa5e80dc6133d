#pragma once

#include <string>
#include <vector>

#include "base/fields.h"
#include "platform/math/vector.h"

namespace Qel::Platform {

inline constexpr int SampleRate = 32000;

enum class Waveform { Sine, Triangle, Saw, Square, Noise };
QEL_ENUM_NAMES(Waveform, Sine, Triangle, Saw, Square, Noise);

/// One oscillator through a filter and an envelope, played once or as a row of notes.
/// Each pair of frequencies is in hertz and glides from the first to the second over a note.
struct SoundLayer {
    Waveform wave = Waveform::Sine;
    Vector2 pitch{440, 440};
    Vector2 lowPass;     ///< Zero leaves the filter out.
    float resonance = 0; ///< Of the low-pass filter, 0 to 1.
    float highPass = 0;
    float gain = 1;
    float drive = 0; ///< Overdrive; 0 is clean.
    Vector2 vibrato; ///< Rate in hertz, depth as a share of the pitch.
    float delay = 0; ///< Seconds before the first note.
    float attack = 0.003F;
    float length = 0.2F; ///< Seconds that a note lasts.
    float decay = 2;     ///< How sharply a note dies away; 0 holds it level.
    std::string notes;   ///< Semitones above the pitch, one a step: "0 4 . 7+12" has a rest and a chord.
    float step = 0.125F; ///< Seconds between notes.
    int repeat = 1;

    void Describe(Fields& fields);
};

/// How to make a sound.
struct SoundRecipe {
    std::vector<SoundLayer> layers;
    Vector2 echo;   ///< Delay in seconds, share that returns.
    float loop = 0; ///< Seconds in one turn of a looping sound; what rings past the end is heard at the start.

    /// Seconds until the last note and its echoes have ended.
    float Duration() const;
};

/// Mono samples whose loudest is just below full scale. The same recipe always gives the same samples.
std::vector<float> Synthesise(const SoundRecipe& recipe);

} // namespace Qel::Platform
