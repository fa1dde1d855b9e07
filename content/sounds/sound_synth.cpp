/*
 * Mixes tones and filtered noise into one buffer of mono samples. Each Add computes its voice
 * sample by sample and sums it onto what is already there, with ramps, exponential decay and
 * tremolo as factors. LowPass and Normalize rework the whole buffer, and ToClip makes a clip from
 * its current state. Noise comes from a generator held in the buffer, so the order of the calls
 * that draw from it shapes the result.
 */
#include "content/sounds/sound_synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace snipwell::content {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// A second of sound runs tens of thousands of sines per voice; a table read with linear
// interpolation is far cheaper than the library's sine and errs by less than a millionth.
constexpr int kSineTableSize = 4096;

// One entry more than the table size, so interpolating in the last interval can read its
// right-hand neighbour without wrapping.
const std::array<float, kSineTableSize + 1>& SineTable() {
    static const std::array<float, kSineTableSize + 1> table = [] {
        std::array<float, kSineTableSize + 1> t{};
        for (int i = 0; i <= kSineTableSize; ++i)
            t[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kSineTableSize));
        return t;
    }();
    return table;
}

// sin(2 pi cycles), for any cycles.
float SineOfCycles(double cycles) {
    const double p = (cycles - std::floor(cycles)) * kSineTableSize;
    // A tiny negative input can round up to a full cycle, p = 4096. Clamped to 4095, the
    // interpolation then lands on the last entry instead of running past the table.
    const int i = std::min(static_cast<int>(p), kSineTableSize - 1);
    const float f = static_cast<float>(p - i);
    const auto& t = SineTable();
    return t[static_cast<size_t>(i)] + f * (t[static_cast<size_t>(i) + 1] - t[static_cast<size_t>(i)]);
}

// Attack and release ramps at `t`; the exponential decay is kept by the caller as a running factor.
float Ramps(const Envelope& e, float t, float length) {
    float level = 1.0f;
    if (e.attack > 0.0f && t < e.attack) level *= t / e.attack;
    const float left = length - t;
    if (e.release > 0.0f && left < e.release) level *= std::max(0.0f, left) / e.release;
    return level;
}

// The factor from one sample to the next. A decay of 80 brings the level to about 37% after 1/80
// s; 0 means no decay.
double DecayStep(const Envelope& e) {
    return e.decay > 0.0f ? std::exp(-static_cast<double>(e.decay) / SynthBuffer::kSampleRate) : 1.0;
}

float Tremolo(float hz, float depth, float t) {
    if (hz <= 0.0f || depth <= 0.0f) return 1.0f;
    // Starts at full level so a looping clip joins without a step.
    const float wobble = 0.5f + 0.5f * SineOfCycles(static_cast<double>(hz) * t + 0.25);
    // With a depth of 0.3 the level swings between 0.7 and 1.
    return 1.0f - depth + depth * wobble;
}

float Shape(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return SineOfCycles(p);
        case Wave::Triangle:
            return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case Wave::Square:
            return p < 0.5 ? 1.0f : -1.0f;
        case Wave::Saw:
            return static_cast<float>(2.0 * p - 1.0);
    }
    return 0.0f;
}

// Coefficient of a one-pole low-pass at `hz`.
float PoleFor(float hz) {
    // At 3000 Hz and 44.1 kHz this is about 0.35, so each sample moves the output about a third of
    // the way to the input.
    return 1.0f - static_cast<float>(std::exp(-kTwoPi * hz / SynthBuffer::kSampleRate));
}

}  // namespace

// The length is rounded to the nearest sample, and a negative one gives an empty buffer. A zero
// seed is replaced because xorshift would stay at zero forever.
SynthBuffer::SynthBuffer(float seconds, uint32_t seed)
    : samples(static_cast<size_t>(std::max(0.0f, seconds) * kSampleRate + 0.5f), 0.0f),
      state(seed ? seed : 0x9E3779B9u) {}

float SynthBuffer::NextRandom() {
    // xorshift32: small, fast and the same everywhere.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The top 24 bits fit a float exactly, so the result starts at 0 and never reaches 1.
    return static_cast<float>(state >> 8) / 16777216.0f;
}

float SynthBuffer::NextNoise() {
    return NextRandom() * 2.0f - 1.0f;
}

void SynthBuffer::Add(const ToneParams& tone) {
    const int first = static_cast<int>(tone.start * kSampleRate);
    const int count = static_cast<int>(tone.length * kSampleRate);
    const float endHz = tone.endHz > 0.0f ? tone.endHz : tone.hz;
    // An exponential sweep is a constant ratio of the phase step from one sample to the next.
    double step = static_cast<double>(tone.hz) / kSampleRate;
    // tone.hz must be above 0, as it is a divisor here. In a sweep from 900 to 250 Hz the first
    // sample steps at 900 and the last at 250, hence count - 1 ratios.
    const double ratio = count > 1 ? std::pow(static_cast<double>(endHz) / tone.hz, 1.0 / (count - 1)) : 1.0;
    const double decayStep = DecayStep(tone.envelope);
    double decay = 1.0;
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const int at = first + i;
        if (at >= Frames()) break;
        // A voice that starts before the buffer loses its beginning but keeps running, so phase
        // and decay are right where it comes in.
        if (at >= 0) {
            const float t = static_cast<float>(i) / kSampleRate;
            samples[static_cast<size_t>(at)] +=
                tone.amplitude * static_cast<float>(decay) * Ramps(tone.envelope, t, tone.length) *
                Tremolo(tone.tremoloHz, tone.tremoloDepth, t) * Shape(tone.wave, phase);
        }
        phase += step;
        step *= ratio;
        decay *= decayStep;
    }
}

void SynthBuffer::Add(const NoiseParams& noise) {
    const int first = static_cast<int>(noise.start * kSampleRate);
    const int count = static_cast<int>(noise.length * kSampleRate);
    // The fallback values switch a filter off: a pole of 1 makes `low` follow the noise exactly,
    // and a pole of 0 keeps `rumble` at 0.
    const float lowPole = noise.lowPassHz > 0.0f ? PoleFor(noise.lowPassHz) : 1.0f;
    const float highPole = noise.highPassHz > 0.0f ? PoleFor(noise.highPassHz) : 0.0f;
    const double decayStep = DecayStep(noise.envelope);
    double decay = 1.0;
    float low = 0.0f;
    float rumble = 0.0f;
    for (int i = 0; i < count; ++i) {
        const int at = first + i;
        if (at >= Frames()) break;
        const float white = NextNoise();
        low += lowPole * (white - low);
        // Tracks the slow part of the signal; subtracting it from `low` below is what makes the
        // high-pass.
        rumble += highPole * (low - rumble);
        if (at >= 0) {
            const float t = static_cast<float>(i) / kSampleRate;
            samples[static_cast<size_t>(at)] +=
                noise.amplitude * static_cast<float>(decay) * Ramps(noise.envelope, t, noise.length) *
                Tremolo(noise.tremoloHz, noise.tremoloDepth, t) * (low - rumble);
        }
        decay *= decayStep;
    }
}

void SynthBuffer::LowPass(float hz) {
    const float pole = PoleFor(hz);
    float y = 0.0f;
    for (float& s : samples) {
        y += pole * (s - y);
        s = y;
    }
}

void SynthBuffer::Normalize(float peak) {
    float loudest = 0.0f;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    // Silence has no peak to scale from, and dividing by it would fail.
    if (loudest <= 0.0f) return;
    const float scale = peak / loudest;
    for (float& s : samples) s *= scale;
}

snip::AudioClipRef SynthBuffer::ToClip(const std::string& name) const {
    return snip::AudioClip::Create(name, samples, 1, kSampleRate);
}

// Note 69 is 440 Hz and twelve notes double it, so 81 gives 880 Hz.
float NoteHz(int midiNote) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

}  // namespace snipwell::content
