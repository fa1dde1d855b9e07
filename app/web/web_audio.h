#pragma once
// Sound out through the browser's Web Audio: a script processor node on the main thread pulls
// stereo float frames from a callback (the engine's mixer plugs in there), as SDL's device does on
// the desktop. Browsers start sound only after a gesture on the page, so the context is resumed
// at the first touch, click or key; until then the game runs silent.

#include <functional>

namespace snipwell::web {

/// Fills `out` with frames x 2 interleaved floats (left, right) in -1..1 at `sampleRate`.
using AudioPull = std::function<void(float* out, int frames, int sampleRate)>;

class WebAudio {
public:
    static constexpr int kBufferFrames = 2048;

    WebAudio() = default;
    ~WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    /// Opens the page's audio context; false (with a warning line) when the browser has none.
    bool Open(AudioPull pull);
    /// Stops pulling; the callback is not called after this returns.
    void Close();
    /// Suspends (true) or resumes (false) the context, as the tab is hidden or shown.
    void SetPaused(bool paused);

    bool IsOpen() const { return sampleRate != 0; }
    int SampleRate() const { return sampleRate; }

private:
    int sampleRate = 0;
};

}  // namespace snipwell::web
