#pragma once
// A sound: a name, a length, and optionally its PCM samples (interleaved floats in -1..1 at a
// sample rate). Clips are shared, immutable assets, handed around as AudioClipRef; a clip without
// samples still has a length, so headless runs time it exactly and the mixer plays silence.
// Procedural sounds are made from sample vectors (or the Tone helper).

#include <memory>
#include <string>
#include <vector>

namespace snip {

class AudioClip;
/// How clips are held: shared and immutable, safe to read from the audio thread.
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
  public:
    /// A clip of `data` (interleaved, `channels` per frame) at `frequency` samples per second.
    /// Bad input is repaired with a warning: channels and frequency of at least 1, a partial last
    /// frame dropped, non-finite samples set to 0.
    static AudioClipRef Create(const std::string& name, std::vector<float> data, int channels, int frequency);
    /// A clip with a length and no samples.
    static AudioClipRef CreateSilent(const std::string& name, float seconds);
    /// A mono sine tone of `hz` for `seconds`, at `amplitude`, with short fades against clicks.
    static AudioClipRef CreateTone(const std::string& name, float hz, float seconds, float amplitude = 0.5f,
                                   int frequency = 44100);

    const std::string& name() const { return clipName; }
    /// Seconds.
    float length() const { return lengthSeconds; }
    /// Frames per channel (0 without samples).
    int samples() const { return frameCount; }
    int channels() const { return channelCount; }
    /// Samples per second per channel.
    int frequency() const { return sampleRate; }
    bool hasSampleData() const { return !pcm.empty(); }
    /// Interleaved samples.
    const std::vector<float>& data() const { return pcm; }
    /// One sample; 0 outside the clip or for a missing channel.
    float Sample(int frame, int channel) const;

  private:
    AudioClip() = default;
    std::string clipName;
    float lengthSeconds = 0.0f;
    int frameCount = 0;
    int channelCount = 1;
    int sampleRate = 44100;
    std::vector<float> pcm;
};

}  // namespace snip
