#pragma once
// The engine-side mixer: the voices that are playing, mixed on demand into float samples. The game
// starts, updates and stops voices on the main thread; a device backend calls Mix from its audio
// thread (the mixer locks around both). Each voice resamples its clip linearly to the output rate,
// times its pitch, and is scaled by its volume and the listener's global volume.

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace snip {

/// Names a voice; 0 is none.
using VoiceId = uint64_t;

struct VoiceParams {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
};

class AudioMixer {
  public:
    /// Starts `clip` from its beginning; returns the new voice (0 for a null clip).
    VoiceId Start(AudioClipRef clip, const VoiceParams& params);
    /// Changes a voice's volume, pitch, loop or pause; unknown voices are ignored.
    void Update(VoiceId id, const VoiceParams& params);
    void Stop(VoiceId id);
    void StopAll();
    /// True while the voice still has samples to play (never for a clip without samples).
    bool IsActive(VoiceId id) const;
    size_t ActiveVoiceCount() const;

    /// Writes `frames` frames of `channels` interleaved samples (1 or 2) at `sampleRate` into
    /// `out`, replacing what was there; clipped to -1..1. Silence when nothing plays.
    void Mix(float* out, int frames, int sampleRate, int channels = 2);

  private:
    struct Voice {
        VoiceId id = 0;
        AudioClipRef clip;
        VoiceParams params;
        double position = 0.0;  // in clip frames
        bool finished = false;
    };
    mutable std::mutex mutex;
    std::vector<Voice> voices;
    VoiceId nextId = 1;
};

}  // namespace snip
