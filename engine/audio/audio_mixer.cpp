/*
 * Holds the playing voices in a list under one mutex and renders them by adding each into the
 * caller's buffer. Control calls and Mix take the same lock, so a change to a voice lands between
 * two Mix calls and not inside one. A voice that runs out is only marked finished; its entry stays
 * in the list until Stop or StopAll removes it.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"

namespace snip {

VoiceId AudioMixer::Start(AudioClipRef clip, const VoiceParams& params) {
    if (!clip) return 0;
    std::lock_guard<std::mutex> lock(mutex);
    Voice v;
    v.id = nextId++;
    v.clip = std::move(clip);
    v.params = params;
    // A clip of length only has nothing to mix; its voice ends at once (the game still times it).
    v.finished = !v.clip->hasSampleData();
    voices.push_back(std::move(v));
    return voices.back().id;
}

void AudioMixer::Update(VoiceId id, const VoiceParams& params) {
    std::lock_guard<std::mutex> lock(mutex);
    for (Voice& v : voices)
        if (v.id == id) v.params = params;
}

void AudioMixer::Stop(VoiceId id) {
    std::lock_guard<std::mutex> lock(mutex);
    voices.erase(std::remove_if(voices.begin(), voices.end(), [id](const Voice& v) { return v.id == id; }),
                 voices.end());
}

void AudioMixer::StopAll() {
    std::lock_guard<std::mutex> lock(mutex);
    voices.clear();
}

bool AudioMixer::IsActive(VoiceId id) const {
    std::lock_guard<std::mutex> lock(mutex);
    for (const Voice& v : voices)
        if (v.id == id) return !v.finished;
    return false;
}

size_t AudioMixer::ActiveVoiceCount() const {
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<size_t>(
        std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.finished; }));
}

void AudioMixer::Mix(float* out, int frames, int sampleRate, int channels) {
    if (!out || frames <= 0) return;
    channels = std::clamp(channels, 1, 2);
    // Voices are added onto the buffer, so it must start at zero. Clearing before the sample rate
    // check also gives silence for a bad rate.
    std::fill(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f);
    if (sampleRate <= 0) return;
    const float master = AudioListener::volume();
    std::lock_guard<std::mutex> lock(mutex);
    for (Voice& v : voices) {
        const AudioClip& clip = *v.clip;
        if (v.finished || v.params.paused) continue;
        const int n = clip.samples();
        if (!clip.hasSampleData() || n == 0) continue;
        // Clip frames advanced per output frame: a 22050 Hz clip at pitch 1 into 44100 Hz output
        // gives 0.5, so every second output frame falls halfway between two clip frames. At pitch
        // 0 the position stands still and the voice does not finish.
        const double step =
            static_cast<double>(clip.frequency()) * std::max(0.0f, v.params.pitch) / sampleRate;
        const float gain = v.params.volume * master;
        const int srcChannels = clip.channels();
        for (int f = 0; f < frames; ++f) {
            int i0 = static_cast<int>(v.position);
            float frac = static_cast<float>(v.position - i0);
            int i1 = i0 + 1;
            if (i1 >= n) i1 = v.params.loop ? 0 : n;  // past the end reads as silence
            for (int c = 0; c < channels; ++c) {
                float s;
                if (srcChannels == 1) {
                    s = clip.Sample(i0, 0) * (1.0f - frac) + clip.Sample(i1, 0) * frac;
                } else if (channels == 1) {
                    s = 0.5f * ((clip.Sample(i0, 0) + clip.Sample(i0, 1)) * (1.0f - frac) +
                                (clip.Sample(i1, 0) + clip.Sample(i1, 1)) * frac);
                } else {
                    s = clip.Sample(i0, c) * (1.0f - frac) + clip.Sample(i1, c) * frac;
                }
                out[static_cast<size_t>(f) * static_cast<size_t>(channels) + static_cast<size_t>(c)] +=
                    s * gain;
            }
            v.position += step;
            if (v.position >= n) {
                if (!v.params.loop) {
                    v.finished = true;
                    break;
                }
                // The remainder keeps the overshoot, so loops don't drift: with n = 100, position
                // 100.5 becomes 0.5. It also copes with a step longer than the whole clip.
                v.position = std::fmod(v.position, static_cast<double>(n));
            }
        }
    }
    // Clipping waits until every voice is in: 0.8 + 0.7 gives 1.5 and ends as 1, while a later
    // voice of -0.6 would first have brought it to 0.9.
    for (size_t i = 0; i < static_cast<size_t>(frames) * static_cast<size_t>(channels); ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace snip
