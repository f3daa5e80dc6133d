/*
 * Renders a recipe to samples in one pass, without any state that outlives the call. Each layer's
 * notes are parsed, rendered singly and added into a shared mix at their start times. The mix then
 * gets its echoes, is folded to the loop's length and is scaled to a fixed peak, in that order. A
 * new oscillator and new filters for every note make equal notes come out equal.
 */
#include "platform/audio/synthesiser.h"

#include <charconv>
#include <map>
#include <random>
#include <sstream>

#include "base/exceptions.h"

namespace Qel::Platform {
namespace {

constexpr float SampleTime = 1.0F / SampleRate;
constexpr float MaxSeconds = 120;
constexpr int EchoReturns = 4;

std::size_t SampleCount(float seconds) {
    // Negative times become 0, and the cap of 120 s bounds a buffer request to 3,840,000 samples.
    return static_cast<std::size_t>(Clamp(seconds, 0, MaxSeconds) * SampleRate);
}

/// The semitones that start on each step.
std::vector<std::vector<int>> ParseNotes(const std::string& notes) {
    std::vector<std::vector<int>> steps;
    // No notes at all means one note at the layer's own pitch.
    std::istringstream words(notes.empty() ? "0" : notes);
    for (std::string word; words >> word;) {
        std::vector<int>& chord = steps.emplace_back();
        // A rest leaves its chord empty but still takes up a step, so "0 . 7+12" gives {0}, {},
        // {7, 12}.
        std::istringstream parts(word == "." ? "" : word);
        for (std::string part; std::getline(parts, part, '+');) {
            const char* end = part.data() + part.size();
            const auto parsed = std::from_chars(part.data(), end, chord.emplace_back());
            // The second test refuses trailing characters, as in "4x", which the parser would
            // otherwise stop at quietly.
            if (parsed.ec != std::errc{} || parsed.ptr != end) {
                throw FormatException("'" + word + "' is not a note");
            }
        }
    }
    return steps;
}

/// Equal ratios in equal times, which the ear hears as a steady slide.
float Glide(Vector2 hertz, float progress) {
    // From 200 to 800 Hz the halfway point is 400, not 500. A ratio needs both ends above zero;
    // otherwise the first holds throughout.
    return hertz.x > 0 && hertz.y > 0 ? hertz.x * std::pow(hertz.y / hertz.x, progress) : hertz.x;
}

class Oscillator {
public:
    float Next(Waveform wave, float hertz) {
        // Half a cycle per sample is the highest pitch that the rate can carry. It also keeps the
        // phase below 1.5, so that one subtraction wraps it.
        const float stride = Clamp(hertz * SampleTime, 0, 0.5F);
        _phase = Wrap(_phase + stride);
        switch (wave) {
        case Waveform::Sine:
            return std::sin(_phase * 2 * Pi);
        case Waveform::Triangle:
            return 4 * std::abs(_phase - 0.5F) - 1;
        case Waveform::Saw:
            return Saw(_phase, stride);
        case Waveform::Square:
            // Two saws half a cycle apart cancel to a level of -1, then 1, and both jumps inherit
            // the saw's rounding.
            return Saw(_phase, stride) - Saw(Wrap(_phase + 0.5F), stride);
        case Waveform::Noise:
            break;
        }
        // Noise ignores the pitch. The generator starts from its default seed, which keeps renders
        // repeatable.
        return static_cast<float>(_noise()) / static_cast<float>(std::minstd_rand::max()) * 2 - 1;
    }

private:
    static float Wrap(float phase) { return phase >= 1 ? phase - 1 : phase; }

    /// The jump is rounded off over one sample on each side; a sharp one would alias.
    static float Saw(float phase, float stride) {
        // With a stride of 0.1, a phase of 0.05 gives 0.5 here, which lifts the output from -0.9
        // to -0.65. A stride of zero passes neither test, so nothing is divided by it.
        const float after = phase < stride ? 1 - phase / stride : 0;
        const float before = 1 - phase < stride ? 1 - (1 - phase) / stride : 0;
        return 2 * phase - 1 + after * after - before * before;
    }

    float _phase = 0;
    std::minstd_rand _noise;
};

/// Two poles, stable at any cut-off.
class LowPassFilter {
public:
    float Next(float input, float hertz, float resonance) {
        // The tangent grows without bound towards half the sample rate; 0.45 stops it at 14,400
        // Hz.
        const float gain = std::tan(Pi * Clamp(hertz * SampleTime, 0, 0.45F));
        // Full resonance still leaves some damping, so the filter does not ring forever.
        const float damping = Lerp(1.5F, 0.1F, resonance);
        const float band = (_band + gain * (input - _low)) / (1 + gain * (gain + damping));
        const float low = _low + gain * band;
        _band = 2 * band - _band;
        _low = 2 * low - _low;
        return low;
    }

private:
    float _band = 0;
    float _low = 0;
};

std::vector<float> PlayNote(const SoundLayer& layer, int semitones) {
    const float transposed = std::exp2(static_cast<float>(semitones) / 12);
    // A held note fades as it rose, so that in a loop its end crosses into its start.
    const float release = std::max(layer.decay == 0 ? layer.attack : 0, 0.003F);
    Oscillator oscillator;
    LowPassFilter lowPass;
    LowPassFilter rumble;
    std::vector<float> samples(SampleCount(layer.length));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float time = static_cast<float>(i) * SampleTime;
        const float progress = Clamp01(time / layer.length);
        const float wobble = 1 + layer.vibrato.y * std::sin(time * layer.vibrato.x * 2 * Pi);
        float value = oscillator.Next(layer.wave, Glide(layer.pitch, progress) * transposed * wobble);
        if (layer.lowPass.x > 0) {
            value = lowPass.Next(value, Glide(layer.lowPass, progress), layer.resonance);
        }
        if (layer.highPass > 0) {
            // Taking away what lies below the cut-off leaves the highs.
            value -= rumble.Next(value, layer.highPass, 0);
        }
        if (layer.drive > 0) {
            value = std::tanh(value * (1 + layer.drive));
        }
        // Rises from silence over the attack and falls back over the release. An attack of zero
        // still takes one sample.
        const float edges =
            Clamp01(time / std::max(layer.attack, SampleTime)) * Clamp01((layer.length - time) / release);
        // Halfway through, a decay of 2 leaves a quarter of the level; a decay of 0 leaves it
        // whole.
        samples[i] = value * edges * std::pow(1 - progress, layer.decay) * layer.gain;
    }
    return samples;
}

void Mix(std::vector<float>& mix, const std::vector<float>& samples, std::size_t start, float gain) {
    // The mix only grows here, and any gap before the start is filled with silence.
    mix.resize(std::max(mix.size(), start + samples.size()));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        mix[start + i] += samples[i] * gain;
    }
}

void PlayLayer(const SoundLayer& layer, std::vector<float>& mix) {
    const auto steps = ParseNotes(layer.notes);
    // By semitone, so that a note that recurs in the row or its repeats is rendered once.
    std::map<int, std::vector<float>> played;
    float time = layer.delay;
    for (int turn = 0; turn < layer.repeat && time < MaxSeconds; ++turn) {
        for (const std::vector<int>& chord : steps) {
            for (const int note : chord) {
                if (!played.contains(note)) {
                    played[note] = PlayNote(layer, note);
                }
                Mix(mix, played[note], SampleCount(time), 1);
            }
            // The step does not depend on the note's length, so longer notes overlap the next.
            time += layer.step;
        }
    }
}

void AddEcho(std::vector<float>& mix, Vector2 echo) {
    // The returns must come from the untouched sound; reading the growing mix would echo the
    // echoes.
    const std::vector<float> dry = mix;
    for (int i = 1; i <= EchoReturns; ++i) {
        // A delay of 0.25 s with a share of 0.5 returns at 0.25, 0.5, 0.75 and 1 s, at 0.5, 0.25,
        // 0.125 and 0.0625.
        Mix(mix, dry, SampleCount(echo.x * static_cast<float>(i)), std::pow(echo.y, static_cast<float>(i)));
    }
}

void FoldIntoLoop(std::vector<float>& mix, std::size_t length) {
    for (std::size_t i = length; i < mix.size(); ++i) {
        // In a loop of 32,000 samples, sample 40,000 lands on 8,000. The length must not be zero.
        mix[i % length] += mix[i];
    }
    mix.resize(length);
}

void Normalise(std::vector<float>& mix) {
    constexpr float Ceiling = 0.9F;
    // Starting above zero avoids a division by zero for silence. Because of the scaling, layer
    // gains matter only relative to each other.
    float peak = VectorTolerance;
    for (const float sample : mix) {
        peak = std::max(peak, std::abs(sample));
    }
    for (float& sample : mix) {
        sample *= Ceiling / peak;
    }
}

} // namespace

void SoundLayer::Describe(Fields& fields) {
    fields("wave", wave);
    fields("pitch", pitch);
    fields("lowPass", lowPass);
    fields("resonance", resonance);
    fields("highPass", highPass);
    fields("gain", gain);
    fields("drive", drive);
    fields("vibrato", vibrato);
    fields("delay", delay);
    fields("attack", attack);
    fields("length", length);
    fields("decay", decay);
    fields("notes", notes);
    fields("step", step);
    fields("repeat", repeat);
    // The result is dropped: this makes a malformed note fail here rather than at synthesis.
    ParseNotes(notes);
}

float SoundRecipe::Duration() const {
    float end = 0;
    for (const SoundLayer& layer : layers) {
        // Steps are counted by their single spaces: "0 4 . 7+12" played twice makes 8, which at
        // the default step and length end at 7 * 0.125 + 0.2 = 1.075 s.
        const auto steps =
            static_cast<float>(std::ranges::count(layer.notes, ' ') + 1) * static_cast<float>(layer.repeat);
        end = std::max(end, layer.delay + (steps - 1) * layer.step + layer.length);
    }
    return end + echo.x * EchoReturns;
}

std::vector<float> Synthesise(const SoundRecipe& recipe) {
    std::vector<float> mix;
    for (const SoundLayer& layer : recipe.layers) {
        PlayLayer(layer, mix);
    }
    // Echoes come before the fold, so that their tails also wrap to the loop's start.
    if (recipe.echo.y > 0) {
        AddEcho(mix, recipe.echo);
    }
    if (const std::size_t length = SampleCount(recipe.loop); length > 0) {
        FoldIntoLoop(mix, length);
    }
    // Last, since overlapping layers, echoes and folded tails can all raise the peak.
    Normalise(mix);
    return mix;
}

} // namespace Qel::Platform
