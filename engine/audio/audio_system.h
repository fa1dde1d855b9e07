#pragma once
// The world's audio: owns the mixer and the backend (the null backend unless another is set) and
// advances every playing source by the frame's unscaled time before Update, so a sound that began
// at time T has stopped playing in every Update whose frame time reaches T + its length / pitch.
// Audio keeps time when the game's time scale is 0, as sound does on a paused game screen.

#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/handle.h"
#include "engine/core/world.h"

namespace snip {

class AudioSource;

class AudioSystem : public WorldSystem {
  public:
    AudioSystem();
    ~AudioSystem() override;

    /// Installs a backend (null is refused); the previous one is released first.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *backend; }
    /// The backend as a T, or null.
    template <typename T>
    T* BackendAs() {
        return dynamic_cast<T*>(backend.get());
    }
    AudioMixer& Mixer() { return *mixer; }

    /// Sources add themselves when they wake.
    void Register(AudioSource* source);
    /// Starts a voice and tells the backend; used by AudioSource.
    VoiceId StartVoice(const AudioSource& source, const AudioClipRef& clip, float volumeScale, bool oneShot);
    void UpdateVoice(VoiceId id, const VoiceParams& params) { mixer->Update(id, params); }
    void StopVoice(VoiceId id);

    void BeforeUpdate() override;

  private:
    std::shared_ptr<AudioMixer> mixer;
    std::unique_ptr<AudioBackend> backend;
    std::vector<Handle<AudioSource>> sources;
};

}  // namespace snip
