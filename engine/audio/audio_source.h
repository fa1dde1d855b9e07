#pragma once
// A sound player on a game object: one clip played (and looped) at a volume and pitch, plus any
// number of overlapping one-shots. Playback time is game time (unscaled), advanced by the audio
// system before Update: isPlaying turns false on the first frame whose time reaches the start time
// plus the clip's length divided by the pitch, unless the source loops. isPlaying is true while
// the clip or a one-shot plays and the source is not paused. Muted sources play silently.
// Assigning another clip stops the current one. Disabling the source or its object stops it;
// playOnAwake sources start their clip each time they are enabled.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace snip {

class AudioSystem;

class AudioSource : public Behaviour {
  public:
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;

    const AudioClipRef& clip() const { return currentClip; }
    /// Sets the clip; a different clip stops what the clip channel plays (one-shots go on).
    void SetClip(AudioClipRef clip);
    float volume() const { return sourceVolume; }
    /// 0..1, clamped.
    void SetVolume(float value);
    float pitch() const { return sourcePitch; }
    /// Playback rate, 0..3 (clamped; reverse playback is not supported).
    void SetPitch(float value);

    /// Plays the clip from the start (resumes when paused).
    void Play();
    /// Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    /// Plays `clip` once over whatever plays, at volume x `volumeScale`.
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f);

    bool isPlaying() const;
    /// Seconds into the clip (0 when it is not playing).
    float time() const;
    /// Moves the clip's playhead (clamped to the clip).
    void SetTime(float seconds);

    /// Advances the playheads by `dt` seconds and passes loop and mute changes to the mixer; the
    /// audio system calls it once per frame.
    void Advance(float dt, int64_t frame);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Voice {
        VoiceId id = 0;
        AudioClipRef clip;
        float position = 0.0f;
        float volumeScale = 1.0f;
        bool oneShot = false;
        int64_t startFrame = 0;
    };
    AudioSystem* System() const;
    bool CanPlay(const char* what) const;
    void StartMain();
    void EndVoice(Voice& v);
    void Sync();
    VoiceParams ParamsFor(const Voice& v) const;

    AudioClipRef currentClip;
    float sourceVolume = 1.0f;
    float sourcePitch = 1.0f;
    bool paused = false;
    bool hasMain = false;
    Voice mainVoice;
    std::vector<Voice> oneShots;
};

}  // namespace snip
