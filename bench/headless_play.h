#pragma once
// The game played headless by the bot inside a benchmark: the same world, scenes, fixed step and
// input path as `snipwell --headless --bot`, with the level lines observed after every frame.
// Used by bench_level_headless (one level at a time) and bench_playthrough (the whole game).

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "content/bot.h"
#include "content/game_content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/service_settings.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/json_utility.h"
#include "engine/storage/player_prefs.h"
#include "game/save_data.h"

namespace snipbench {

/// The runner's default step, and the seed of the playthrough test.
constexpr float kStep = 1.0f / 60.0f;
constexpr uint32_t kSeed = 11;

/// Resident memory of this process in KiB: now (VmRSS) and at its highest so far (VmHWM).
inline long ResidentKiB(const char* field = "VmRSS:") {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = field;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    // Without /proc the peak is still known to the kernel's accounting.
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
}

/// A fresh data folder under the system's temporary folder, removed again at the end.
class DataDir {
  public:
    explicit DataDir(const std::string& what) {
        path = std::filesystem::temp_directory_path() /
               ("snipwell-bench-" + what + "-" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        std::filesystem::create_directories(path);
        snip::PlayerPrefs::Close();
        snip::DataFolder::SetOverride(path);
        snip::ServiceSettings::Load();
        // Outside the consent countries: the game starts without waiting for a consent decision.
        snip::ServiceSettings::Set("region", "device_region", "US");
    }
    ~DataDir() {
        snip::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;
    std::filesystem::path path;
};

/// Saves progress that starts the game at level index `index` (0 is level 1), onboarding done:
/// what a player coming back to that level has on the phone.
inline void SaveLevelIndex(int index) {
    snipwell::SaveData record;
    if (snip::PlayerPrefs::HasKey("SaveData"))
        if (auto saved =
                snip::JsonUtility::FromJson<snipwell::SaveData>(snip::PlayerPrefs::GetString("SaveData")))
            record = *saved;
    record.Client = index;
    record.IsOnBoard = true;
    record.Sound = record.Music = record.Haptic = true;
    snip::PlayerPrefs::SetString("SaveData", snip::JsonUtility::ToJson(record));
}

/// The saved level index.
inline int SavedLevelIndex() {
    if (!snip::PlayerPrefs::HasKey("SaveData")) return 0;
    auto saved =
        snip::JsonUtility::FromJson<snipwell::SaveData>(snip::PlayerPrefs::GetString("SaveData", ""));
    return saved ? saved->Client : 0;
}

/// One run of the game from the start scene, as the headless runner makes it.
class HeadlessGame {
  public:
    HeadlessGame() {
        snip::WorldOptions options;
        options.seed = kSeed;
        world = std::make_unique<snip::World>(options);
        snipwell::content::InstallGame(*world);
        world->GetSystem<snip::SceneManager>().LoadScene(0);
    }
    ~HeadlessGame() {
        world->SendApplicationQuit();
        world.reset();
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    /// Plays until one more level has been finished (true) or `capSeconds` of game time have
    /// passed without one (false).
    bool PlayOneLevel(double capSeconds) {
        const size_t before = watch.Levels().size();
        const double until = world->TimeSeconds() + capSeconds;
        while (world->TimeSeconds() < until) {
            bot.Step(*world);
            world->Step(kStep);
            watch.Observe(*world);
            (void)bot.Drain();
            (void)watch.Drain();
            if (watch.Levels().size() > before) return true;
        }
        return false;
    }
    double GameSeconds() const { return world->TimeSeconds(); }
    const snipwell::content::FinishedLevel& LastLevel() const { return watch.Levels().back(); }

  private:
    std::unique_ptr<snip::World> world;
    snipwell::content::Bot bot{snipwell::content::BotSkill::Perfect};
    snipwell::content::LevelWatch watch;
};

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// Console lines of the game only for warnings and errors, as with --quiet.
inline void QuietLog() {
    snip::Log::SetConsoleLevel(snip::LogLevel::Warning);
}

}  // namespace snipbench
