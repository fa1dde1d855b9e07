/*
 * Checks the sound manager, the vibration manager and the reminder script by what reaches the
 * engine's services, and checks the generated clips and the prefab that wires them up. A test sets
 * the switches in the shared GameData record, calls a manager, and then reads the plays, stops,
 * pulses or notifications that the service recorded. The managers read that same record, so a
 * changed switch counts from the next call without any message to them. Tick runs frames where a
 * result depends on start-up, on Update or on playing time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/sounds/game_sounds.h"
#include "content/sounds/sound_manager_prefab.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/services/haptics.h"
#include "engine/services/local_notifications.h"
#include "game/data_assets.h"
#include "grooming/local_notification_script.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/sound_manager.h"
#include "tests/game/game_fixture.h"

namespace snipwell::test {
namespace {

// The position is the tool type, so the order matters: 0 is trimmer, 4 is water and 8 is pimple,
// as the tool sound cases expect.
const std::vector<std::string> kToolClipNames = {"trimmer", "hair_spray", "scissor", "shampoo", "water",
                                                 "razor",   "wax",        "plucker", "pimple"};

class SoundHapticsTest : public GameTest {
  protected:
    // Returns the live record by reference. A manager's Data points to the same asset, so writing
    // through this flips a switch under a running manager.
    SaveData& Settings() { return DataAssets::Get<GameData>(GameData::kAssetName)->MyData; }
    // Takes all three switches each time, so none keeps a value from an earlier round of a loop.
    void SetSwitches(bool sound, bool music, bool haptic) {
        Settings().Sound = sound;
        Settings().Music = music;
        Settings().Haptic = haptic;
    }
    // The cast result is dereferenced unchecked, so the world of the fixture has to run on the
    // null backend, whose record of plays and stops the tests read.
    snip::NullAudioBackend& Recorded() {
        return *world->GetSystem<snip::AudioSystem>().BackendAs<snip::NullAudioBackend>();
    }
    /// The clips started so far, as "source:clip".
    std::vector<std::string> Plays() {
        // Tests compare the whole list, not just look for an entry, so an extra or repeated start
        // fails as well as a missing one.
        std::vector<std::string> out;
        for (const snip::AudioPlayRecord& p : Recorded().Plays()) out.push_back(p.source + ":" + p.clip);
        return out;
    }
    // The services are looked up through world on every call. The reminder test replaces world
    // halfway, and a stored reference would then point into the destroyed one.
    snip::Haptics& HapticsService() { return world->GetSystem<snip::Haptics>(); }
    snip::LocalNotifications& Notifications() { return world->GetSystem<snip::LocalNotifications>(); }

    /// Managers of type T taking Instance: the first stays, a destroyed one counts as none, and the
    /// next one made takes over.
    template <typename T>
    void ExpectFirstKeptThenTakenOver(const char* what) {
        T* first = Make("first")->AddComponent<T>();
        T* second = Make("second")->AddComponent<T>();
        EXPECT_EQ(T::Instance.Get(), first) << what;
        world->Destroy(first->gameObject());
        Tick();
        EXPECT_FALSE(T::Instance) << what << ": a destroyed manager counts as none";
        // The second manager is still alive at this point, yet Instance was empty above: a manager
        // that lost the first time does not move up later. Only the third, created while no
        // instance exists, takes the place.
        EXPECT_NE(second, nullptr);
        T* third = Make("third")->AddComponent<T>();
        EXPECT_EQ(T::Instance.Get(), third) << what;
        // Removes the managers that are left, so that none stays behind as the instance for
        // whatever the test does next.
        world->Destroy(second->gameObject());
        world->Destroy(third->gameObject());
        Tick();
    }
};

// ---------------------------------------------------------------- SoundManager

TEST_F(SoundHapticsTest, ToolSoundPlaysOnlyForATypedToolWithSoundOn) {
    struct Case {
        int toolType;
        bool sound;
        const char* expected;  // clip on the tool channel, or null for silence
    };
    // Valid tool types run from 0 to 8. The value -1 stands for no typed tool and is silent, while
    // 9 is one past the end and must also give the warning checked after the loop.
    const Case cases[] = {
        {-1, true, nullptr}, {0, true, "trimmer"}, {4, true, "water"}, {8, true, "pimple"},
        {3, false, nullptr}, {-1, false, nullptr}, {9, true, nullptr},
    };
    SoundManager* manager = content::AddSoundManager(*world);
    for (const Case& c : cases) {
        const std::string name =
            "tool " + std::to_string(c.toolType) + (c.sound ? " sound on" : " sound off");
        // The previous case may have left the channel looping, and a silent case does not stop it
        // by itself. Without this call the row for tool 3 with sound off would still find tool 8
        // playing.
        manager->StopToolSound();
        Recorded().Clear();
        SetSwitches(c.sound, true, true);
        manager->PlayToolSound(c.toolType);
        Tick();
        if (c.expected) {
            EXPECT_EQ(Plays(), std::vector<std::string>{std::string("TrimmerSound:") + c.expected}) << name;
            EXPECT_TRUE(manager->TrimmerSound->isPlaying()) << name;
            EXPECT_TRUE(Recorded().Plays().back().loop) << name << ": the tool channel loops while held";
        } else {
            EXPECT_TRUE(Plays().empty()) << name;
            EXPECT_FALSE(manager->TrimmerSound->isPlaying()) << name;
        }
    }
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "no sound for tool type 9"));
}

TEST_F(SoundHapticsTest, ANewToolSoundReplacesTheClipAndTheSameOneKeepsPlaying) {
    SetSwitches(true, false, false);
    SoundManager* manager = content::AddSoundManager(*world);
    // A tool asks every frame while the finger is down.
    for (int i = 0; i < 30; ++i) {
        manager->PlayToolSound(0);
        Tick();
    }
    EXPECT_EQ(Plays(), std::vector<std::string>{"TrimmerSound:trimmer"})
        << "a playing sound is not restarted";
    // Thirty frames bring the clip to half a second, which is 1/60 s per frame. A restart along
    // the way would leave a smaller time, so this catches what the list of plays might miss.
    EXPECT_NEAR(manager->TrimmerSound->time(), 0.5f, 1e-3f);

    manager->PlayToolSound(1);
    // The second call in the same frame must find the new clip already playing; otherwise
    // hair_spray would appear twice in the list.
    manager->PlayToolSound(1);
    Tick();
    EXPECT_EQ(Plays(), (std::vector<std::string>{"TrimmerSound:trimmer", "TrimmerSound:hair_spray"}));
    // ASSERT is needed because the next line reads the first stop. Comparing voices shows that it
    // was the trimmer that ended and not the spray.
    ASSERT_EQ(Recorded().Stops().size(), 1u) << "the trimmer's voice ended when the spray took the channel";
    EXPECT_EQ(Recorded().Stops()[0].voice, Recorded().Plays()[0].voice);
    EXPECT_EQ(manager->TrimmerSound->clip()->name(), "hair_spray");
    EXPECT_TRUE(manager->TrimmerSound->isPlaying());
}

TEST_F(SoundHapticsTest, EveryEffectPlaysItsOwnSourceOnlyWithSoundOn) {
    struct Case {
        void (SoundManager::*play)();
        const char* played;
    };
    const Case cases[] = {
        {&SoundManager::PlayBtnSound, "BtnSound:button"},
        {&SoundManager::PlayConfettiSound, "Confetti:confetti"},
        {&SoundManager::PlayDecorSound, "Decor:decor"},
        {&SoundManager::PlayStarSound, "Star:star"},
        {&SoundManager::PlayLevelFailSound, "LevelFailSound:level_fail"},
        {&SoundManager::PlayLevelCompleteSound, "LevelCompleteSound:level_complete"},
    };
    SoundManager* manager = content::AddSoundManager(*world);
    for (const Case& c : cases) {
        Recorded().Clear();
        // The other two switches are set opposite to the sound switch in both halves, so a method
        // that read the wrong switch would fail.
        SetSwitches(false, true, true);
        (manager->*c.play)();
        EXPECT_TRUE(Plays().empty()) << c.played << " with sound off";
        // The record is not cleared again: the silent call left nothing in it, so the single entry
        // expected below comes from the second call.
        SetSwitches(true, false, false);
        (manager->*c.play)();
        EXPECT_EQ(Plays(), std::vector<std::string>{c.played}) << "the switch is read at every call";
    }
}

TEST_F(SoundHapticsTest, SoundOffStillStopsTheToolChannel) {
    SetSwitches(true, false, false);
    SoundManager* manager = content::AddSoundManager(*world);
    manager->PlayToolSound(2);
    Tick(5);
    ASSERT_TRUE(manager->TrimmerSound->isPlaying());

    SetSwitches(false, false, false);
    // Tool 5 would be the razor. With sound off the request neither swaps the clip nor stops the
    // scissor, which keeps looping until it is stopped explicitly.
    manager->PlayToolSound(5);
    Tick();
    EXPECT_EQ(manager->TrimmerSound->clip()->name(), "scissor") << "with sound off the channel is left alone";
    // Stopping must not depend on the switch. If it did, turning sound off while a tool is held
    // would leave the loop running with no way to end it.
    manager->StopToolSound();
    EXPECT_FALSE(manager->TrimmerSound->isPlaying());
    ASSERT_EQ(Recorded().Stops().size(), 1u);
    EXPECT_EQ(Recorded().Stops()[0].voice, Recorded().Plays()[0].voice);
}

TEST_F(SoundHapticsTest, MusicFollowsTheMusicSwitchAtStartAndAfterEveryChange) {
    SetSwitches(true, false, true);
    SoundManager* manager = content::AddSoundManager(*world);
    Tick(3);
    EXPECT_TRUE(Plays().empty()) << "nothing plays until the game asks";

    // The game manager's start, with music off.
    manager->SetBGMusic();
    Tick();
    EXPECT_FALSE(manager->BgMusic->isPlaying());

    // The settings screen turns it on, and opening the screen again keeps the tune going.
    SetSwitches(false, true, false);
    manager->SetBGMusic();
    // A second of music passes before the repeated calls, so a restart by either of them would add
    // another entry to the plays.
    Tick(60);
    manager->StartBG();
    manager->SetBGMusic();
    Tick();
    EXPECT_TRUE(manager->BgMusic->isPlaying()) << "the effects switch does not touch the music";
    EXPECT_EQ(Plays(), std::vector<std::string>{"BgMusic:bg_music"});
    EXPECT_TRUE(Recorded().Plays()[0].loop);

    SetSwitches(true, false, true);
    manager->StartBG();
    // Checked without a Tick in between: with the switch off, StartBG stops the music during the
    // call itself.
    EXPECT_FALSE(manager->BgMusic->isPlaying());
    manager->PlayBtnSound();
    EXPECT_EQ(Plays().back(), "BtnSound:button") << "the music switch does not touch the effects";

    SetSwitches(true, true, true);
    manager->SetBGMusic();
    EXPECT_TRUE(manager->BgMusic->isPlaying());
    // Turning the music back on counts as a new play, so the total is two: one from the first
    // switch-on and one from here.
    EXPECT_EQ(Recorded().PlaysOf("bg_music").size(), 2u);
}

TEST_F(SoundHapticsTest, AManagerWithMissingPartsStaysQuietAndSaysSoOnce) {
    SetSwitches(true, true, true);
    // Added as a bare component instead of through the prefab, so it has no audio sources and no
    // tool clips, but it still finds its game data.
    SoundManager* manager = Make("SoundManager")->AddComponent<SoundManager>();
    EXPECT_EQ(manager->Data, DataAssets::Get<GameData>(GameData::kAssetName)) << "found on Awake";
    // Three rounds of the same calls against a count of 1 show that each missing part is reported
    // once and not every frame, which matters because tools ask every frame.
    for (int frame = 0; frame < 3; ++frame) {
        manager->PlayToolSound(0);
        manager->PlayBtnSound();
        manager->SetBGMusic();
        manager->StopToolSound();
        Tick();
    }
    EXPECT_TRUE(Plays().empty());
    EXPECT_EQ(log.Count("no sound for tool type 0"), 1);
    EXPECT_EQ(log.Count("BtnSound is not set"), 1);
    EXPECT_EQ(log.Count("BgMusic is not set"), 1);
    EXPECT_EQ(log.Count("TrimmerSound is not set"), 1);

    // Two different methods run into the missing data, but the warning is expected only once for
    // the manager.
    manager->Data = nullptr;
    manager->PlayBtnSound();
    manager->SetBGMusic();
    EXPECT_EQ(log.Count("has no game data"), 1);
}

// ---------------------------------------------------------------- NiceVibrationManager

TEST_F(SoundHapticsTest, EveryTriggerPlaysItsPatternOnlyWithHapticOn) {
    struct Case {
        void (NiceVibrationManager::*trigger)();
        snip::HapticPattern pattern;
    };
    const Case cases[] = {
        {&NiceVibrationManager::TriggerSelection, snip::HapticPattern::Selection},
        {&NiceVibrationManager::TriggerSuccess, snip::HapticPattern::Success},
        {&NiceVibrationManager::TriggerWarning, snip::HapticPattern::Warning},
        {&NiceVibrationManager::TriggerFailure, snip::HapticPattern::Failure},
        {&NiceVibrationManager::TriggerLightImpact, snip::HapticPattern::LightImpact},
        {&NiceVibrationManager::TriggerMediumImpact, snip::HapticPattern::MediumImpact},
        {&NiceVibrationManager::TriggerHeavyImpact, snip::HapticPattern::HeavyImpact},
        {&NiceVibrationManager::TriggerDefault, snip::HapticPattern::Default},
        {&NiceVibrationManager::TriggerVibrate, snip::HapticPattern::Vibrate},
    };
    NiceVibrationManager* manager = Make("NiceVibrationManager")->AddComponent<NiceVibrationManager>();
    // All triggers run with haptics off before any runs with them on. The counters therefore still
    // stand at zero when the second loop starts, and its count of exactly 1 per pattern holds.
    for (const Case& c : cases) {
        const char* name = snip::Haptics::Name(c.pattern);
        SetSwitches(true, true, false);
        (manager->*c.trigger)();
        EXPECT_EQ(HapticsService().TotalCount(), 0) << name << " with haptics off";
    }
    for (const Case& c : cases) {
        const char* name = snip::Haptics::Name(c.pattern);
        SetSwitches(false, false, true);
        // The total must grow by one and the count of this pattern must be 1. Together they rule
        // out a trigger that plays the wrong pattern or plays a second one besides its own.
        const int64_t before = HapticsService().TotalCount();
        (manager->*c.trigger)();
        EXPECT_EQ(HapticsService().TotalCount(), before + 1) << name;
        EXPECT_EQ(HapticsService().Count(c.pattern), 1) << name;
    }
}

// A hair tool painting: one medium pulse per frame through the singleton.
class PaintingTool : public snip::Behaviour {
  public:
    void Update() override {
        // Instance is read anew each frame and may be empty, so the tool keeps running when no
        // manager exists or the manager has been destroyed.
        if (NiceVibrationManager* haptics = NiceVibrationManager::Instance.Get())
            haptics->TriggerMediumImpact();
    }
};

TEST_F(SoundHapticsTest, HapticOffStopsThePerFramePulsesAtOnce) {
    SetSwitches(true, true, true);
    Make("NiceVibrationManager")->AddComponent<NiceVibrationManager>();
    Make("Tool")->AddComponent<PaintingTool>();
    Tick(10);
    EXPECT_EQ(HapticsService().Count(snip::HapticPattern::MediumImpact), 10);

    Settings().Haptic = false;
    Tick(10);
    EXPECT_EQ(HapticsService().Count(snip::HapticPattern::MediumImpact), 10);

    Settings().Haptic = true;
    Tick(5);
    // Ten pulses from before plus five now. The ten frames with haptics off are lost and not made
    // up later, and the total shows that no other pattern was played.
    EXPECT_EQ(HapticsService().TotalCount(), 15);
}

TEST_F(SoundHapticsTest, ManagersKeepTheFirstInstanceUntilItIsDestroyed) {
    ExpectFirstKeptThenTakenOver<SoundManager>("SoundManager");
    ExpectFirstKeptThenTakenOver<NiceVibrationManager>("NiceVibrationManager");
}

// ---------------------------------------------------------------- LocalNotificationScript

TEST_F(SoundHapticsTest, RemindersClearOnStartAndResumeAndOneIsScheduledAtShutdown) {
    // What an earlier day left: one reminder already shown, one still pending.
    snip::LocalNotification old;
    old.title = "old";
    // A delay of 0 makes this one appear during the next frame, while the one below waits an hour
    // (3,600,000 ms) and stays pending. Start-up has to clear both lists, so each needs an entry.
    Notifications().ScheduleNotification(old, 0);
    Tick();
    Notifications().ScheduleNotification(old, 3'600'000);
    ASSERT_EQ(Notifications().Shown().size(), 1u);
    ASSERT_EQ(Notifications().Pending().size(), 1u);

    Make("LocalNotification")->AddComponent<LocalNotificationScript>();
    EXPECT_EQ(Notifications().Pending().size(), 1u) << "nothing happens before the first frame";
    // The first frame is what triggers the clearing; adding the component alone left the pending
    // reminder in place.
    Tick();
    EXPECT_TRUE(Notifications().Pending().empty());
    EXPECT_TRUE(Notifications().Shown().empty());

    // To the background and back: nothing is scheduled on the way out, everything cleared on return.
    Notifications().ScheduleNotification(old, 3'600'000);
    world->SendApplicationPause(true);
    EXPECT_EQ(Notifications().Pending().size(), 1u);
    EXPECT_EQ(InfoLines().back(), "Notification Script Pause Status: True");
    world->SendApplicationPause(false);
    EXPECT_TRUE(Notifications().Pending().empty());
    EXPECT_EQ(InfoLines().back(), "Notification Script Pause Status: False");

    // Shutdown.
    world.reset();
    // Read from the stored file because the notification service was destroyed together with the
    // world.
    const nlohmann::json state = ReadJson("notifications.json");
    // Exactly one: the earlier reminder was cleared on resume, so only the one scheduled at
    // shutdown is left.
    ASSERT_EQ(state["pending"].size(), 1u);
    const nlohmann::json& reminder = state["pending"][0];
    // 86,400,000 ms is 24 x 60 x 60 x 1000, one full day after shutdown.
    EXPECT_EQ(reminder["delayMilliseconds"], 86'400'000);
    EXPECT_EQ(reminder["title"], "Snipwell");
    EXPECT_EQ(reminder["text"], "Clients are waiting ! Get back and make it a 5 Star Salon");
    EXPECT_EQ(reminder["color"], nlohmann::json::array({255, 255, 255, 255}));
    EXPECT_EQ(reminder["largeIcon"], "notification_icon");
    EXPECT_EQ(reminder["smallIcon"], "notification_icon");
    EXPECT_TRUE(state["shown"].empty());

    // The next day's start takes it away before it is seen.
    world = std::make_unique<snip::World>();
    // The new world has picked up the pending reminder from the previous run, so there is
    // something for the script to clear.
    ASSERT_EQ(Notifications().Pending().size(), 1u);
    EXPECT_TRUE(Notifications().Pending()[0].fromPreviousRun);
    Make("LocalNotification")->AddComponent<LocalNotificationScript>();
    Tick();
    EXPECT_TRUE(Notifications().Pending().empty());
}

// ---------------------------------------------------------------- content

TEST_F(SoundHapticsTest, GameSoundsAreMonoAudibleInRangeAndTheSameEveryTime) {
    const content::GameSounds sounds = content::BuildGameSounds();
    const content::GameSounds again = content::BuildGameSounds();
    ASSERT_EQ(sounds.tools.size(), static_cast<size_t>(SoundManager::kToolClipCount));
    const std::vector<snip::AudioClipRef> all = sounds.All();
    const std::vector<snip::AudioClipRef> allAgain = again.All();
    // Nine tool clips, six effects and the music.
    ASSERT_EQ(all.size(), 16u);

    std::vector<std::string> toolNames;
    for (const snip::AudioClipRef& clip : sounds.tools) toolNames.push_back(clip->name());
    EXPECT_EQ(toolNames, kToolClipNames);
    std::set<std::string> names;
    for (size_t i = 0; i < all.size(); ++i) {
        const snip::AudioClip& clip = *all[i];
        names.insert(clip.name());
        EXPECT_EQ(clip.channels(), 1) << clip.name();
        EXPECT_EQ(clip.frequency(), 44100) << clip.name();
        ASSERT_TRUE(clip.hasSampleData()) << clip.name();
        float peak = 0.0f;
        bool finite = true;
        for (float s : clip.data()) {
            // Finiteness is tracked apart from the peak because std::max keeps its first argument
            // when the second is NaN, so a NaN sample would not show in the peak.
            finite = finite && std::isfinite(s);
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_TRUE(finite) << clip.name();
        EXPECT_GT(peak, 0.3f) << clip.name() << " is audible";
        EXPECT_LE(peak, 1.0f) << clip.name();
        // Both builds list their clips in the same order, so the same index gives the same clip,
        // and the samples must match exactly.
        EXPECT_EQ(clip.data(), allAgain[i]->data())
            << clip.name() << " is synthesised the same way every time";
    }
    EXPECT_EQ(names.size(), all.size()) << "every clip has its own name";

    // The tune loops: it starts and ends in (near) silence, so the join does not click.
    const std::vector<float>& music = sounds.music->data();
    EXPECT_EQ(sounds.music->name(), "bg_music");
    EXPECT_GE(sounds.music->length(), 4.0f);
    EXPECT_LT(std::fabs(music.front()), 0.01f);
    float tail = 0.0f;
    // At 44100 Hz, 441 samples are the last 10 ms. A tune of the expected four seconds has at
    // least 176,400 samples, so the start index does not wrap below zero.
    for (size_t i = music.size() - 441; i < music.size(); ++i) tail = std::max(tail, std::fabs(music[i]));
    EXPECT_LT(tail, 0.02f) << "every note has died away by the loop point";
}

TEST_F(SoundHapticsTest, ThePrefabWiresEverySourceAndPlaysNothingOnItsOwn) {
    SoundManager* manager = content::AddSoundManager(*world);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(SoundManager::Instance.Get(), manager);
    EXPECT_EQ(manager->Data, DataAssets::Get<GameData>(GameData::kAssetName));
    EXPECT_EQ(manager->toolClips, content::SharedGameSounds().tools);

    struct Source {
        snip::Handle<snip::AudioSource> handle;
        const char* name;
        const char* clip;  // null: filled by the tool that plays
        bool loop;
    };
    const Source sources[] = {
        {manager->TrimmerSound, "TrimmerSound", nullptr, true},
        {manager->BtnSound, "BtnSound", "button", false},
        {manager->LevelFailSound, "LevelFailSound", "level_fail", false},
        {manager->LevelCompleteSound, "LevelCompleteSound", "level_complete", false},
        {manager->Decor, "Decor", "decor", false},
        {manager->Confetti, "Confetti", "confetti", false},
        {manager->BgMusic, "BgMusic", "bg_music", true},
        {manager->Star, "Star", "star", false},
    };
    for (const Source& s : sources) {
        // The lines below dereference the handle, so a source that was not wired has to end the
        // test here.
        ASSERT_TRUE(s.handle) << s.name;
        EXPECT_EQ(s.handle->gameObject()->name, s.name);
        EXPECT_EQ(s.handle->gameObject()->transform()->parent(), manager->transform()) << s.name;
        // A missing clip becomes an empty string on both sides, so the tool channel, which starts
        // without a clip, is compared without dereferencing null.
        EXPECT_EQ(s.handle->clip() ? s.handle->clip()->name() : std::string(), s.clip ? s.clip : "")
            << s.name;
        EXPECT_EQ(s.handle->loop, s.loop) << s.name;
    }
    SetSwitches(true, true, true);
    Tick(10);
    EXPECT_TRUE(Plays().empty()) << "the music waits for SetBGMusic even with every switch on";
}

}  // namespace
}  // namespace snipwell::test
