#pragma once
// Sound out through SDL: a device that pulls float samples from a callback (the engine's mixer
// plugs in there). Stereo, interleaved. When no device opens (no sound card, a bad driver name)
// it says so in one log line and the game runs silent.
//
// SDL_AUDIODRIVER picks the driver: "dummy" consumes samples in real time with no sound,
// "disk" writes them to the file named by SDL_DISKAUDIOFILE.

#include <functional>
#include <memory>
#include <string>

namespace snip::desktop {

/// Fills `out` with frames x 2 interleaved floats (left, right) in -1..1 at `sampleRate`.
/// Runs on SDL's audio thread.
using AudioCallback = std::function<void(float* out, int frames, int sampleRate)>;

struct AudioOptions {
    int sampleRate = 48000;
    /// Frames per callback (a power of two; SDL may choose another).
    int bufferFrames = 1024;
};

class AudioOutput {
public:
    static constexpr int kChannels = 2;

    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// Opens the default device and starts pulling from `callback`; false (with a warning line,
    /// nothing else happening) when no device opens. Reopening closes the previous device first.
    bool Open(AudioCallback callback, const AudioOptions& options = {});
    /// Stops the device; the callback is not called after this returns.
    void Close();
    /// Swaps the callback while playing (an empty one plays silence).
    void SetCallback(AudioCallback callback);
    /// Pauses (true) or resumes (false) pulling samples; paused devices play silence.
    void SetPaused(bool paused);

    bool IsOpen() const { return device != 0; }
    /// The rate the device actually runs at (0 when closed).
    int SampleRate() const { return sampleRate; }
    int BufferFrames() const { return bufferFrames; }
    /// Name of SDL's audio driver in use, empty when closed.
    std::string DriverName() const;

private:
    struct Shared;
    static void Pull(void* userdata, unsigned char* stream, int length);

    unsigned int device = 0;
    int sampleRate = 0;
    int bufferFrames = 0;
    bool subsystemStarted = false;
    std::unique_ptr<Shared> shared;
};

}  // namespace snip::desktop
