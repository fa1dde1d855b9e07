/*
 * Tracks playback in game time with playheads of its own, while the mixer renders the sound. The
 * clip channel is mainVoice, which counts only while hasMain is set, and one-shots live in a list
 * beside it. Voices are started, changed and stopped through the world's AudioSystem, and Sync
 * pushes the settings that ParamsFor derives. isPlaying and time answer from this state and not
 * from the mixer, so they don't depend on a device pulling samples.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/math.h"

namespace snip {

namespace {
// A playhead within this of the end counts as finished, so 30 steps of 1/60 s end a 0.5 s clip.
constexpr float kEndEpsilon = 1e-5f;
}  // namespace

AudioSystem* AudioSource::System() const {
    World* w = gameObject() ? gameObject()->world() : nullptr;
    return w ? w->FindSystem<AudioSystem>() : nullptr;
}

void AudioSource::Awake() {
    if (World* w = gameObject()->world()) w->GetSystem<AudioSystem>().Register(this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && currentClip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::SetClip(AudioClipRef c) {
    if (c == currentClip) return;
    if (hasMain) EndVoice(mainVoice);
    hasMain = false;
    currentClip = std::move(c);
}

void AudioSource::SetVolume(float value) {
    if (!std::isfinite(value)) {
        Log::Warning("AudioSource on '" + gameObject()->name + "': ignored a non-finite volume");
        return;
    }
    sourceVolume = math::Clamp01(value);
    Sync();
}

void AudioSource::SetPitch(float value) {
    if (!std::isfinite(value)) {
        Log::Warning("AudioSource on '" + gameObject()->name + "': ignored a non-finite pitch");
        return;
    }
    if (value < 0.0f)
        Log::Warning("AudioSource on '" + gameObject()->name +
                     "': reverse playback is not supported; pitch 0");
    sourcePitch = math::Clamp(value, 0.0f, 3.0f);
    Sync();
}

bool AudioSource::CanPlay(const char* what) const {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + gameObject()->name + "': cannot " + what +
                     " while disabled or inactive");
        return false;
    }
    return true;
}

// The main voice keeps a volumeScale of 1, so one formula serves both kinds. A one-shot doesn't
// loop even when the source does, or it would never leave the list.
VoiceParams AudioSource::ParamsFor(const Voice& v) const {
    VoiceParams p;
    p.volume = mute ? 0.0f : sourceVolume * v.volumeScale;
    p.pitch = sourcePitch;
    p.loop = !v.oneShot && loop;
    p.paused = paused;
    return p;
}

void AudioSource::Sync() {
    AudioSystem* sys = System();
    if (!sys) return;
    if (hasMain) sys->UpdateVoice(mainVoice.id, ParamsFor(mainVoice));
    for (const Voice& v : oneShots) sys->UpdateVoice(v.id, ParamsFor(v));
}

void AudioSource::StartMain() {
    AudioSystem* sys = System();
    if (!sys) return;
    mainVoice = Voice{};
    mainVoice.clip = currentClip;
    mainVoice.startFrame = gameObject()->world()->FrameCount();
    mainVoice.id = sys->StartVoice(*this, currentClip, 1.0f, false);
    hasMain = true;
}

// An id of 0 marks a voice as ended, which makes a second call harmless and lets Advance sweep out
// ended one-shots. For the main voice the caller must also clear hasMain.
void AudioSource::EndVoice(Voice& v) {
    if (v.id == 0) return;
    if (AudioSystem* sys = System()) sys->StopVoice(v.id);
    v.id = 0;
}

void AudioSource::Play() {
    if (!CanPlay("play")) return;
    if (!currentClip) {
        Log::Warning("AudioSource on '" + gameObject()->name + "': Play without a clip");
        return;
    }
    // Only a paused clip channel resumes. If just one-shots are paused, control falls through, and
    // clearing the flag lets them go on beside the newly started clip.
    if (paused && hasMain) {
        UnPause();
        return;
    }
    paused = false;
    if (hasMain) EndVoice(mainVoice);
    StartMain();
    Sync();
}

void AudioSource::Stop() {
    if (hasMain) EndVoice(mainVoice);
    hasMain = false;
    for (Voice& v : oneShots) EndVoice(v);
    oneShots.clear();
    paused = false;
}

void AudioSource::Pause() {
    // An idle source ignores the call; otherwise the flag would be set and the next one-shot would
    // start paused.
    if (!hasMain && oneShots.empty()) return;
    paused = true;
    Sync();
}

void AudioSource::UnPause() {
    paused = false;
    Sync();
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!CanPlay("play a one-shot")) return;
    if (!oneShot) {
        Log::Warning("AudioSource on '" + gameObject()->name + "': PlayOneShot without a clip");
        return;
    }
    AudioSystem* sys = System();
    if (!sys) return;
    Voice v;
    v.clip = oneShot;
    v.oneShot = true;
    v.volumeScale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
    v.startFrame = gameObject()->world()->FrameCount();
    v.id = sys->StartVoice(*this, oneShot, v.volumeScale, true);
    oneShots.push_back(v);
    // StartVoice leaves the pause flag unset, so this hands the new voice the source's pause
    // state.
    Sync();
}

bool AudioSource::isPlaying() const {
    return !paused && (hasMain || !oneShots.empty());
}

float AudioSource::time() const {
    return hasMain ? mainVoice.position : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (!hasMain || !std::isfinite(seconds)) return;
    mainVoice.position = math::Clamp(seconds, 0.0f, mainVoice.clip->length());
}

void AudioSource::Advance(float dt, int64_t frame) {
    // loop and mute are plain fields, so the mixer hears of their changes here.
    Sync();
    if (paused || dt <= 0.0f) return;
    // Playheads count clip seconds, so at pitch 2 a 1 s clip ends after 0.5 s, and at pitch 0 the
    // playhead stands still.
    const float step = dt * sourcePitch;
    // A voice started during this frame has not played any of it yet.
    if (hasMain && mainVoice.startFrame < frame) {
        float len = mainVoice.clip->length();
        mainVoice.position += step;
        if (mainVoice.position + kEndEpsilon >= len) {
            // A looping clip of zero length ends here, since fmod by zero would turn the position
            // into NaN.
            if (loop && len > 0.0f) {
                mainVoice.position = std::fmod(mainVoice.position, len);
                // The epsilon test can pass just short of the end, where fmod changes nothing:
                // 0.499995 in a 0.5 s clip stays 0.499995. That counts as a completed loop, so it
                // restarts at 0.
                if (mainVoice.position + kEndEpsilon >= len) mainVoice.position = 0.0f;
            } else {
                EndVoice(mainVoice);
                hasMain = false;
            }
        }
    }
    for (Voice& v : oneShots) {
        if (v.startFrame >= frame) continue;
        v.position += step;
        // Ending only zeroes the id; the erase after the loop keeps the list unchanged while it is
        // walked.
        if (v.position + kEndEpsilon >= v.clip->length()) EndVoice(v);
    }
    oneShots.erase(std::remove_if(oneShots.begin(), oneShots.end(), [](const Voice& v) { return v.id == 0; }),
                   oneShots.end());
}

}  // namespace snip
