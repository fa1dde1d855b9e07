// SDL audio through its disk driver (every sample the callback makes lands in a file) and the
// soft failure when no device opens.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>
#include <vector>

#include "app/desktop/audio_output.h"
#include "engine/core/log.h"

namespace snip::desktop {
namespace {

// Waits (at most ~5 s) until `done` holds.
template <typename F>
bool WaitFor(F done) {
    for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

TEST(AudioOutput, DiskDriverRecordsEverySampleTheCallbackMakes) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("snip_audio_test_" + std::to_string(::getpid()) + ".raw");
    std::filesystem::remove(file);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);

    std::atomic<int> calls{0}, sampleRate{0};
    int64_t next = 0;  // only the audio thread touches it while open
    AudioOutput audio;
    AudioOptions options;
    options.sampleRate = 22050;
    options.bufferFrames = 512;
    ASSERT_TRUE(audio.Open(
        [&](float* out, int frames, int rate) {
            // A counting pattern in both channels, so the file shows order and nothing lost.
            for (int i = 0; i < frames; ++i, ++next) {
                out[2 * i] = static_cast<float>(next % 1000) / 1000.0f;
                out[2 * i + 1] = -out[2 * i];
            }
            sampleRate = rate;
            ++calls;
        },
        options));
    EXPECT_TRUE(audio.IsOpen());
    EXPECT_EQ(audio.DriverName(), "disk");
    EXPECT_EQ(audio.SampleRate(), 22050);
    // The driver writes a buffer after its callback returns, so the fifth call means four are on disk.
    EXPECT_TRUE(WaitFor([&] { return calls.load() >= 5; }));
    audio.Close();
    EXPECT_FALSE(audio.IsOpen());
    EXPECT_EQ(sampleRate.load(), 22050);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");

    std::vector<float> floats(std::filesystem::file_size(file) / sizeof(float));
    {
        std::ifstream in(file, std::ios::binary);
        in.read(reinterpret_cast<char*>(floats.data()), static_cast<std::streamsize>(floats.size() * sizeof(float)));
    }
    std::filesystem::remove(file);
    ASSERT_GE(floats.size(), static_cast<size_t>(4 * 512 * 2));
    for (size_t frame = 0; frame < floats.size() / 2; ++frame) {
        const float expected = static_cast<float>(frame % 1000) / 1000.0f;
        ASSERT_FLOAT_EQ(floats[2 * frame], expected) << "frame " << frame;
        ASSERT_FLOAT_EQ(floats[2 * frame + 1], -expected) << "frame " << frame;
    }
}

TEST(AudioOutput, CallbackCanBeSwappedWhilePlaying) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::atomic<int> first{0}, second{0};
    AudioOutput audio;
    ASSERT_TRUE(audio.Open([&](float*, int, int) { ++first; }));
    EXPECT_TRUE(WaitFor([&] { return first.load() > 0; }));
    audio.SetCallback([&](float*, int, int) { ++second; });
    const int firstAfterSwap = first.load();
    EXPECT_TRUE(WaitFor([&] { return second.load() > 1; }));
    EXPECT_EQ(first.load(), firstAfterSwap);
    audio.SetCallback({});  // silence, no call
    audio.Close();
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioOutput, NoDeviceMeansOneWarningAndSilence) {
    LogCapture log;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    bool called = false;
    AudioOutput audio;
    EXPECT_FALSE(audio.Open([&](float*, int, int) { called = true; }));
    EXPECT_FALSE(audio.IsOpen());
    EXPECT_EQ(audio.SampleRate(), 0);
    EXPECT_EQ(audio.DriverName(), "");
    audio.SetPaused(true);  // harmless when closed
    audio.SetCallback({});
    audio.Close();
    EXPECT_FALSE(called);
    EXPECT_EQ(log.Count("Audio: no sound"), 1);
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace snip::desktop
