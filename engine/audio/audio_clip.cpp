/*
 * Builds immutable sound clips from samples, from a bare length, or as a generated tone. Create
 * repairs its input before computing the frame count and length from it, and CreateTone
 * synthesizes mono samples and passes them through Create. CreateSilent sets only a name and a
 * length, so its frame count stays 0 and Sample returns 0 for it.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/math/math.h"

namespace snip {

AudioClipRef AudioClip::Create(const std::string& name, std::vector<float> data, int channels,
                               int frequency) {
    // The constructor is private, so std::make_shared cannot be used here.
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->clipName = name;
    if (channels < 1 || frequency < 1) {
        Log::Warning("AudioClip '" + name + "': channels and frequency must be at least 1; using " +
                     std::to_string(std::max(1, channels)) + " and " +
                     std::to_string(std::max(1, frequency)));
        // This must come before the partial frame check, which divides by the channel count.
        channels = std::max(1, channels);
        frequency = std::max(1, frequency);
    }
    if (data.size() % static_cast<size_t>(channels) != 0) {
        Log::Warning("AudioClip '" + name + "': a partial last frame was dropped");
        // Seven samples in two channels become six, which is three frames.
        data.resize(data.size() - data.size() % static_cast<size_t>(channels));
    }
    int bad = 0;
    // Only NaN and infinities are replaced; finite samples outside -1..1 are kept.
    for (float& s : data)
        if (!std::isfinite(s)) {
            s = 0.0f;
            ++bad;
        }
    if (bad > 0)
        Log::Warning("AudioClip '" + name + "': " + std::to_string(bad) + " non-finite samples set to 0");
    clip->channelCount = channels;
    clip->sampleRate = frequency;
    // Counted before the move below, which empties data.
    clip->frameCount = static_cast<int>(data.size() / static_cast<size_t>(channels));
    clip->lengthSeconds = static_cast<float>(clip->frameCount) / static_cast<float>(frequency);
    clip->pcm = std::move(data);
    return clip;
}

AudioClipRef AudioClip::CreateSilent(const std::string& name, float seconds) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->clipName = name;
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        Log::Warning("AudioClip '" + name + "': a length must be 0 or more seconds; using 0");
        seconds = 0.0f;
    }
    clip->lengthSeconds = seconds;
    return clip;
}

AudioClipRef AudioClip::CreateTone(const std::string& name, float hz, float seconds, float amplitude,
                                   int frequency) {
    frequency = std::max(1, frequency);
    int frames = std::isfinite(seconds) && seconds > 0.0f
                     ? static_cast<int>(std::lround(seconds * static_cast<float>(frequency)))
                     : 0;
    std::vector<float> data(static_cast<size_t>(frames));
    // 5 ms fades at both ends keep the start and the stop from clicking.
    const int fade = std::max(1, frequency / 200);
    for (int i = 0; i < frames; ++i) {
        // The smaller of the two ramps applies, so the first and last frames are both 0, and a
        // tone too short for full fades never reaches full amplitude.
        float env = std::min(1.0f, std::min(static_cast<float>(i) / static_cast<float>(fade),
                                            static_cast<float>(frames - 1 - i) / static_cast<float>(fade)));
        // Time comes from the frame index rather than a running sum, so rounding errors do not
        // build up.
        float t = static_cast<float>(i) / static_cast<float>(frequency);
        data[static_cast<size_t>(i)] = amplitude * std::max(0.0f, env) * std::sin(2.0f * math::kPi * hz * t);
    }
    return Create(name, std::move(data), 1, frequency);
}

float AudioClip::Sample(int frame, int channel) const {
    if (frame < 0 || frame >= frameCount || channel < 0 || channel >= channelCount) return 0.0f;
    // Samples are interleaved: in a stereo clip, frame 3 of channel 1 is at index 3 * 2 + 1 = 7.
    return pcm[static_cast<size_t>(frame) * static_cast<size_t>(channelCount) + static_cast<size_t>(channel)];
}

}  // namespace snip
