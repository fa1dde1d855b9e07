#pragma once
// Where the sound goes. The audio system tells its backend about every voice that starts and
// stops (on the main thread); a device backend also receives the mixer once, when installed, and
// pulls mixed samples from it on its own thread (the desktop's SDL callback is one Mix call).
// The null backend is the headless one: it plays nothing and records the recent plays and stops,
// which tests read.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"

namespace snip {

/// One started voice as recorded.
struct AudioPlayRecord {
    VoiceId voice = 0;
    std::string clip;
    /// Name of the source's game object.
    std::string source;
    /// World time and frame at the start.
    double time = 0.0;
    int64_t frame = 0;
    /// The source's volume times the one-shot scale.
    float volume = 1.0f;
    /// What is heard: volume x the listener's volume, 0 when muted.
    float effectiveVolume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool oneShot = false;
    bool muted = false;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    /// Called once when the backend is installed; a device backend keeps the mixer to pull from.
    virtual void Attach(const std::shared_ptr<AudioMixer>& mixer) { (void)mixer; }
    /// A voice started.
    virtual void OnPlay(const AudioPlayRecord& play) { (void)play; }
    /// A voice ended (stopped, finished, or its source went away) at world time `time`.
    virtual void OnStop(VoiceId voice, double time) {
        (void)voice;
        (void)time;
    }
};

class NullAudioBackend : public AudioBackend {
  public:
    struct StopRecord {
        VoiceId voice = 0;
        double time = 0.0;
    };
    /// How many recent plays (and stops) stay recorded: a session starts a voice every few
    /// seconds for as long as it runs, and only tests read the records.
    static constexpr size_t kMemoryLimit = 256;

    void OnPlay(const AudioPlayRecord& play) override { Keep(plays, play); }
    void OnStop(VoiceId voice, double time) override { Keep(stops, StopRecord{voice, time}); }

    /// Recent plays in order: at least the last kMemoryLimit (older ones are trimmed in large steps).
    const std::vector<AudioPlayRecord>& Plays() const { return plays; }
    /// The plays of the clip named `clip`.
    std::vector<AudioPlayRecord> PlaysOf(const std::string& clip) const;
    const std::vector<StopRecord>& Stops() const { return stops; }
    void Clear() {
        plays.clear();
        stops.clear();
    }

  private:
    template <typename Record>
    static void Keep(std::vector<Record>& list, const Record& record) {
        if (list.size() >= 2 * kMemoryLimit)
            list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(kMemoryLimit));
        list.push_back(record);
    }

    std::vector<AudioPlayRecord> plays;
    std::vector<StopRecord> stops;
};

}  // namespace snip
