#pragma once
// A small offline synthesiser for the game's sounds: a mono buffer at 44.1 kHz that tones
// (sine, triangle, square, saw; swept in pitch) and filtered noise are added into, each under an
// attack / exponential decay / release envelope. Noise comes from the generator's own seed, so the
// same calls always give the same samples.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace snipwell::content {

enum class Wave { Sine, Triangle, Square, Saw };

/// How a sound rises and falls: linear attack and release, exponential decay in between.
struct Envelope {
    /// Seconds.
    float attack = 0.005f;
    float release = 0.005f;
    /// Per second: the level is exp(-decay * t) after the start.
    float decay = 0.0f;
};

struct ToneParams {
    /// Seconds into the buffer, and how long the tone lasts.
    float start = 0.0f;
    float length = 0.1f;
    /// Hz at the start and at the end (an exponential sweep; equal for a steady tone).
    float hz = 440.0f;
    float endHz = 0.0f;  // 0: same as hz
    float amplitude = 0.5f;
    Wave wave = Wave::Sine;
    Envelope envelope;
    /// Amplitude wobble: rate in Hz and depth 0..1 (0: none).
    float tremoloHz = 0.0f;
    float tremoloDepth = 0.0f;
};

struct NoiseParams {
    float start = 0.0f;
    float length = 0.1f;
    float amplitude = 0.5f;
    /// One-pole filters; 0 leaves that side open.
    float lowPassHz = 0.0f;
    float highPassHz = 0.0f;
    Envelope envelope;
    float tremoloHz = 0.0f;
    float tremoloDepth = 0.0f;
};

class SynthBuffer {
  public:
    static constexpr int kSampleRate = 44100;

    /// A silent buffer of `seconds`; `seed` drives the noise.
    SynthBuffer(float seconds, uint32_t seed);

    int Frames() const { return static_cast<int>(samples.size()); }
    const std::vector<float>& Samples() const { return samples; }

    /// Adds a tone; the parts past the buffer's end are dropped.
    void Add(const ToneParams& tone);
    /// Adds filtered white noise.
    void Add(const NoiseParams& noise);
    /// A one-pole low-pass over the whole buffer.
    void LowPass(float hz);
    /// Scales the buffer so its loudest sample is `peak` (a silent buffer stays silent).
    void Normalize(float peak);
    /// A uniform number in [0, 1) from the buffer's generator (for placing random-sounding events).
    float NextRandom();

    /// The buffer as a mono clip at 44.1 kHz.
    snip::AudioClipRef ToClip(const std::string& name) const;

  private:
    float NextNoise();

    std::vector<float> samples;
    uint32_t state;
};

/// Equal-tempered pitch of a MIDI note (69 = A4 = 440 Hz).
float NoteHz(int midiNote);

}  // namespace snipwell::content
