/*
 * These tests drive AudioSource through a headless world and check it from two sides: the play and
 * stop records kept by a NullAudioBackend, and the samples the mixer writes into a buffer. Ticks
 * advance source time and end clips, while Mix is called directly, so the exact output can be
 * compared without a sound device. Clips made with CreateSilent have a length but no samples,
 * which suits the timing tests; the mixer tests need clips with real samples. The listener's
 * volume is process-wide and is reset around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "tests/support/world_fixture.h"

namespace snip::test {
namespace {

class AudioTest : public WorldTest {
  protected:
    // The listener is set through static calls, so its volume outlives a test's world. Resetting
    // it both here and in TearDown keeps one test's volume from scaling the expected values of the
    // next.
    void SetUp() override {
        WorldTest::SetUp();
        AudioListener::Reset();
    }
    void TearDown() override {
        WorldTest::TearDown();
        AudioListener::Reset();
    }
    /// A source that does not start on its own.
    AudioSource* MakeSource(const std::string& name, AudioClipRef clip = nullptr) {
        // Awake waits until EndBuild, so playOnAwake is already false when the source wakes.
        // Without the build scope the source would wake inside AddComponent, before the flag and
        // the clip are set.
        world->BeginBuild();
        auto* s = Make(name)->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->SetClip(std::move(clip));
        world->EndBuild();
        return s;
    }
    AudioSystem& Audio() { return world->GetSystem<AudioSystem>(); }
    // The dereference needs the world's backend to be a NullAudioBackend; these tests rely on that
    // for their records.
    NullAudioBackend& Recorded() { return *Audio().BackendAs<NullAudioBackend>(); }
    /// Frames until isPlaying turns false (at most `limit`).
    int FramesPlaying(AudioSource* s, int limit = 600) {
        int n = 0;
        while (s->isPlaying() && n < limit) {
            Tick();
            ++n;
        }
        return n;
    }
};

TEST_F(AudioTest, IsPlayingEndsWhenTheClipsLengthHasPassed) {
    struct Case {
        const char* name;
        float pitch;
        bool loop;
        float timeScale;
        int frames;  // frames until isPlaying reads false
    };
    // Frames are length / pitch * 60: 0.5 s at pitch 1 takes 30, at pitch 2 takes 15, at pitch 0.5
    // takes 60. Time scale 0 still takes 30, because audio runs on unscaled time. The looping case
    // reaches the 600 limit of FramesPlaying.
    const Case cases[] = {
        {"half a second", 1.0f, false, 1.0f, 30}, {"at double pitch", 2.0f, false, 1.0f, 15},
        {"at half pitch", 0.5f, false, 1.0f, 60}, {"with the game paused", 1.0f, false, 0.0f, 30},
        {"looping", 1.0f, true, 1.0f, 600},
    };
    auto clip = AudioClip::CreateSilent("Confetti", 0.5f);
    for (const Case& c : cases) {
        AudioSource* s = MakeSource(c.name, clip);
        s->SetPitch(c.pitch);
        s->loop = c.loop;
        world->SetTimeScale(c.timeScale);
        Tick();
        s->Play();
        EXPECT_TRUE(s->isPlaying()) << c.name;
        EXPECT_EQ(FramesPlaying(s), c.frames) << c.name;
        // The world is shared by all cases, so the paused case must not leave its time scale to
        // the next one.
        world->SetTimeScale(1.0f);
        world->DestroyImmediate(s->gameObject());
    }
}

TEST_F(AudioTest, PauseStopClipChangeAndRestart) {
    auto a = AudioClip::CreateSilent("trimmer", 1.0f);
    auto b = AudioClip::CreateSilent("spray", 1.0f);
    AudioSource* s = MakeSource("TrimmerSound", a);
    s->Play();
    Tick(30);
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f) << "every frame after the start adds its time";
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Tick(60);
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f) << "paused time stands still";
    s->Play();
    EXPECT_TRUE(s->isPlaying()) << "Play resumes a paused source";
    Tick();
    // 30 frames before the pause and 1 after it; the 60 paused frames add nothing.
    EXPECT_NEAR(s->time(), 31.0f / 60.0f, 1e-4f);
    s->Play();
    EXPECT_EQ(s->time(), 0.0f) << "Play on a playing source starts over";

    s->SetClip(a);
    EXPECT_TRUE(s->isPlaying()) << "the same clip changes nothing";
    s->SetClip(b);
    EXPECT_FALSE(s->isPlaying()) << "a new clip replaces the playing one";
    s->Play();
    // The first start, the restart and the new clip make three records. The bound is a minimum, so
    // the test does not depend on whether resuming is recorded too. It also guards the call to
    // back().
    ASSERT_GE(Recorded().Plays().size(), 3u);
    EXPECT_EQ(Recorded().Plays().back().clip, "spray");
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Audio().Mixer().ActiveVoiceCount(), 0u);
}

TEST_F(AudioTest, OneShotsOverlapAndKeepTheSourcePlaying) {
    AudioSource* s = MakeSource("BtnSound");
    // The source has no clip of its own, so only the one-shots can keep isPlaying true. They end
    // after 12 and 30 frames, and each one adds its own stop record.
    s->PlayOneShot(AudioClip::CreateSilent("tap", 0.2f));
    s->PlayOneShot(AudioClip::CreateSilent("tap long", 0.5f));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Audio().Mixer().ActiveVoiceCount(), 0u) << "clips without samples leave the mixer idle";
    EXPECT_EQ(FramesPlaying(s), 30) << "until the longest one ends";
    EXPECT_EQ(Recorded().Plays().size(), 2u);
    EXPECT_EQ(Recorded().Stops().size(), 2u);
}

TEST_F(AudioTest, PlaysAreRecordedWithClipSourceTimeAndVolume) {
    auto clip = AudioClip::CreateSilent("Star", 1.0f);
    AudioSource* s = MakeSource("Star", clip);
    s->SetVolume(0.8f);
    AudioListener::SetVolume(0.5f);
    Tick(3);
    s->PlayOneShot(clip, 0.5f);
    s->mute = true;
    s->Play();
    // This comes after both plays, so the checks below also show that a record keeps the listener
    // volume of its own moment: plays[0] still reads 0.2, not 0.4.
    AudioListener::SetVolume(7.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f) << "clamped";

    const auto& plays = Recorded().Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "Star");
    EXPECT_EQ(plays[0].source, "Star");
    EXPECT_EQ(plays[0].frame, 3);
    EXPECT_NEAR(plays[0].time, 3.0 / 60.0, 1e-6);
    EXPECT_TRUE(plays[0].oneShot);
    // Source volume 0.8 times the one-shot scale 0.5 gives 0.4; the listener's 0.5 then makes the
    // effective volume 0.2.
    EXPECT_FLOAT_EQ(plays[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(plays[0].effectiveVolume, 0.2f) << "source x one-shot scale x listener";
    EXPECT_TRUE(plays[1].muted);
    EXPECT_FLOAT_EQ(plays[1].effectiveVolume, 0.0f);
    EXPECT_EQ(Recorded().PlaysOf("Star").size(), 2u);
}

TEST_F(AudioTest, MixerOutputsAKnownClip) {
    // 100 frames of 0.5 at 1000 Hz: a tenth of a second.
    auto clip = AudioClip::Create("beep", std::vector<float>(100, 0.5f), 1, 1000);
    AudioSource* s = MakeSource("Decor", clip);
    s->SetVolume(0.5f);
    s->Play();
    // The buffer starts at -9 so that the silent tail must be written by Mix and cannot pass by
    // being left alone. Stereo needs two floats per frame, hence 300 values.
    std::vector<float> out(size_t{2} * 150, -9.0f);
    Audio().Mixer().Mix(out.data(), 150, 1000, 2);
    for (int f = 0; f < 100; ++f) {
        // Sample 0.5 times source volume 0.5 is 0.25, and the mono clip goes to both channels.
        ASSERT_FLOAT_EQ(out[static_cast<size_t>(2 * f)], 0.25f) << f;
        ASSERT_FLOAT_EQ(out[static_cast<size_t>(2 * f + 1)], 0.25f) << f;
    }
    for (int f = 100; f < 150; ++f)
        ASSERT_EQ(out[static_cast<size_t>(2 * f)], 0.0f) << "silence after the end";

    // Looping, at half the listener's volume, resampled to twice the rate.
    s->loop = true;
    s->Play();
    Tick();
    // Set after the Tick, so Mix has to pick up the listener's volume without another frame: 0.5 *
    // 0.5 * 0.5 = 0.125. The 300 frames at 2000 Hz last 0.15 s, longer than the 0.1 s clip, so the
    // loop point is crossed as well.
    AudioListener::SetVolume(0.5f);
    std::vector<float> mono(300);
    Audio().Mixer().Mix(mono.data(), 300, 2000, 1);
    for (float v : mono) ASSERT_FLOAT_EQ(v, 0.125f);

    // A ramp shows the linear interpolation between source samples.
    auto ramp = AudioClip::Create("ramp", {0.0f, 0.2f, 0.4f, 0.6f}, 1, 1000);
    // The looping voice must end first, or its samples would be added to the ramp. Both volumes go
    // back to 1 so that the output equals the clip's own values.
    s->Stop();
    AudioListener::SetVolume(1.0f);
    s->SetVolume(1.0f);
    s->loop = false;
    s->PlayOneShot(ramp);
    std::vector<float> fine(8);
    Audio().Mixer().Mix(fine.data(), 8, 2000, 1);
    // Each output frame moves half a source sample, so frame 1 lies between 0.0 and 0.2 and reads
    // 0.1. The last one lies between 0.6 and the silence after the end, which gives 0.3.
    const float expected[] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.3f};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(fine[static_cast<size_t>(i)], expected[i], 1e-5f) << i;
}

TEST_F(AudioTest, LoudVoicesAreClippedAndPausedOnesAreSilent) {
    auto loud = AudioClip::Create("loud", std::vector<float>(64, 0.8f), 1, 1000);
    AudioSource* a = MakeSource("a", loud);
    AudioSource* b = MakeSource("b", loud);
    a->Play();
    b->Play();
    float out[8];
    Audio().Mixer().Mix(out, 8, 1000, 1);
    // Two voices of 0.8 add up to 1.6, which is limited to 1.
    EXPECT_EQ(out[0], 1.0f);
    b->Pause();
    Audio().Mixer().Mix(out, 8, 1000, 1);
    EXPECT_FLOAT_EQ(out[0], 0.8f);
    // The three mixes take only 24 of the clip's 64 frames, so the zero below comes from muting
    // and not from the clip running out.
    a->mute = true;
    Tick();
    Audio().Mixer().Mix(out, 8, 1000, 1);
    EXPECT_EQ(out[0], 0.0f) << "muting reaches the mixer within a frame";
}

TEST_F(AudioTest, LifecycleAndBadInput) {
    auto clip = AudioClip::CreateSilent("BgMusic", 2.0f);
    // Built by hand because MakeSource turns playOnAwake off, and this test needs the default.
    world->BeginBuild();
    auto* music = Make("music")->AddComponent<AudioSource>();
    music->SetClip(clip);
    music->loop = true;
    world->EndBuild();
    EXPECT_TRUE(music->isPlaying()) << "plays on awake";
    music->gameObject()->SetActive(false);
    EXPECT_FALSE(music->isPlaying()) << "deactivation stops it";
    music->Play();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot play while disabled"));
    music->gameObject()->SetActive(true);
    EXPECT_TRUE(music->isPlaying()) << "and activation plays it again";

    AudioSource* empty = MakeSource("empty");
    empty->Play();
    empty->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains("Play without a clip"));
    EXPECT_TRUE(log.Contains("PlayOneShot without a clip"));
    EXPECT_FALSE(empty->isPlaying());

    // Two channels and three values make one whole frame, {0.1, NAN}, and the leftover 0.3 is
    // dropped. Frequency 0 is raised to 1.
    auto repaired = AudioClip::Create("bad", {0.1f, NAN, 0.3f}, 2, 0);
    EXPECT_EQ(repaired->channels(), 2);
    EXPECT_EQ(repaired->frequency(), 1);
    EXPECT_EQ(repaired->samples(), 1) << "the partial frame is dropped";
    EXPECT_EQ(repaired->Sample(0, 1), 0.0f) << "a non-finite sample becomes 0";
    EXPECT_EQ(repaired->Sample(5, 0), 0.0f) << "outside the clip reads as 0";
    auto tone = AudioClip::CreateTone("click", 440.0f, 0.25f, 0.5f, 8000);
    // 0.25 s at 8000 Hz is 2000 samples.
    EXPECT_EQ(tone->samples(), 2000);
    EXPECT_NEAR(tone->length(), 0.25f, 1e-6f);
}

}  // namespace
}  // namespace snip::test
