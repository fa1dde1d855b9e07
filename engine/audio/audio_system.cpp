/*
 * Connects the sources to the mixer and the backend. A new voice goes to the mixer first, because
 * the record handed to the backend carries the id it returns. Each frame the enabled sources are
 * advanced, and those call back into StopVoice when a sound reaches its end.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

namespace snip {

AudioSystem::AudioSystem()
    : mixer(std::make_shared<AudioMixer>()), backend(std::make_unique<NullAudioBackend>()) {
    backend->Attach(mixer);
}

AudioSystem::~AudioSystem() {
    // The device goes first, so its thread no longer pulls from the mixer.
    backend.reset();
    mixer->StopAll();
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> next) {
    if (!next) {
        Log::Warning("AudioSystem: a backend is needed; keeping the current one");
        return;
    }
    backend.reset();
    backend = std::move(next);
    backend->Attach(mixer);
}

void AudioSystem::Register(AudioSource* source) {
    sources.emplace_back(source);
}

VoiceId AudioSystem::StartVoice(const AudioSource& source, const AudioClipRef& clip, float volumeScale,
                                bool oneShot) {
    VoiceParams params;
    params.volume = source.mute ? 0.0f : source.volume() * volumeScale;
    params.pitch = source.pitch();
    params.loop = !oneShot && source.loop;
    VoiceId id = mixer->Start(clip, params);
    AudioPlayRecord r;
    r.voice = id;
    r.clip = clip ? clip->name() : std::string();
    r.source = source.gameObject()->name;
    r.time = world->TimeSeconds();
    r.frame = world->FrameCount();
    // Volume leaves out mute and the listener, while effectiveVolume includes both: source 0.5,
    // scale 0.8 and listener 0.5 give 0.4 and 0.2, or 0.4 and 0 when muted.
    r.volume = source.volume() * volumeScale;
    r.muted = source.mute;
    r.effectiveVolume = source.mute ? 0.0f : r.volume * AudioListener::volume();
    r.pitch = source.pitch();
    r.loop = params.loop;
    r.oneShot = oneShot;
    backend->OnPlay(r);
    return id;
}

void AudioSystem::StopVoice(VoiceId id) {
    mixer->Stop(id);
    backend->OnStop(id, world->TimeSeconds());
}

void AudioSystem::BeforeUpdate() {
    // Sources have no call to unregister, so handles of destroyed ones are dropped here.
    sources.erase(
        std::remove_if(sources.begin(), sources.end(), [](const Handle<AudioSource>& h) { return !h; }),
        sources.end());
    const float dt = world->UnscaledDeltaTime();
    const int64_t frame = world->FrameCount();
    // The loop walks a copy, so a Register call during Advance can't invalidate its iterators.
    std::vector<Handle<AudioSource>> now = sources;
    for (auto& h : now)
        if (AudioSource* s = h.Get())
            if (s->isActiveAndEnabled()) s->Advance(dt, frame);
}

}  // namespace snip
