#pragma once
// The listener's global volume: multiplies everything the mixer outputs. Process-wide like the
// platform's audio output; safe to read from the audio thread.

namespace snip {

class AudioListener {
  public:
    /// Global volume, 0..1.
    static float volume();
    /// Sets the global volume, clamped to 0..1 (a non-finite value is refused with a warning).
    static void SetVolume(float value);
    /// Back to full volume (test fixtures).
    static void Reset();
};

}  // namespace snip
