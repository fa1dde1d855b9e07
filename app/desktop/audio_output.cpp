#include "app/desktop/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"

namespace snip::desktop {

struct AudioOutput::Shared {
    AudioCallback callback;
    int sampleRate = 0;
};

AudioOutput::AudioOutput() = default;
AudioOutput::~AudioOutput() { Close(); }

void AudioOutput::Pull(void* userdata, unsigned char* stream, int length) {
    auto* shared = static_cast<Shared*>(userdata);
    auto* out = reinterpret_cast<float*>(stream);
    // A frame is one float per channel, 8 bytes in stereo, so a length of 8192 bytes gives 1024
    // frames.
    const int frames = length / static_cast<int>(sizeof(float) * kChannels);
    // Silence first, so a callback that writes nothing (or nothing yet) plays silence.
    std::memset(stream, 0, static_cast<size_t>(length));
    if (shared->callback && frames > 0) shared->callback(out, frames, shared->sampleRate);
}

bool AudioOutput::Open(AudioCallback callback, const AudioOptions& options) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no sound (SDL audio did not start: ") + SDL_GetError() + ")");
        return false;
    }
    subsystemStarted = true;
    shared = std::make_unique<Shared>();
    shared->callback = std::move(callback);

    SDL_AudioSpec want{};
    want.freq = options.sampleRate > 0 ? options.sampleRate : 48000;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = static_cast<Uint16>(std::clamp(options.bufferFrames, 64, 8192));
    want.callback = &AudioOutput::Pull;
    want.userdata = shared.get();
    SDL_AudioSpec have{};
    // The rate and buffer size may follow the device; the format and channels are converted by SDL.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device == 0) {
        Log::Warning(std::string("Audio: no sound (no device opened: ") + SDL_GetError() + ")");
        // The subsystem stays up until Close: stopping it waits for SDL's device watcher to wake
        // (a tenth of a second with ALSA), and that would hold up the game's first frames.
        shared.reset();
        return false;
    }
    sampleRate = have.freq;
    bufferFrames = have.samples;
    shared->sampleRate = have.freq;
    SDL_PauseAudioDevice(device, 0);
    Log::Info("Audio: " + DriverName() + " at " + std::to_string(sampleRate) + " Hz, " + std::to_string(bufferFrames) +
              " frames per buffer");
    return true;
}

void AudioOutput::Close() {
    if (device != 0) {
        // Once this returns, Pull is no longer running, and only then may the state it points to
        // be freed.
        SDL_CloseAudioDevice(device);
        device = 0;
    }
    shared.reset();
    sampleRate = 0;
    bufferFrames = 0;
    if (subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted = false;
    }
}

void AudioOutput::SetCallback(AudioCallback callback) {
    if (!shared) return;
    // SDL does not run Pull while the lock is held, so the callback is never replaced in the
    // middle of a call.
    SDL_LockAudioDevice(device);
    shared->callback = std::move(callback);
    SDL_UnlockAudioDevice(device);
}

void AudioOutput::SetPaused(bool paused) {
    if (device != 0) SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

std::string AudioOutput::DriverName() const {
    if (device == 0) return "";
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

}  // namespace snip::desktop
