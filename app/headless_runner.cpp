#include "app/headless_runner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/input_script.h"
#include "content/content_root.h"
#include "engine/core/log.h"
#include "engine/core/wall_clock.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/clock_settings.h"
#include "engine/services/web_request.h"
#include "engine/services/service_settings.h"
#include "engine/storage/data_folder.h"

namespace snipwell::app {
namespace {

std::unique_ptr<snip::FileSink> gLogFile;

// Each request ends by its own time-out; this only guards against waiting for ever.
constexpr double kLongestNetworkWait = 600.0;

}  // namespace

bool PrepareRun(const RunnerOptions& o) {
    if (o.quiet) snip::Log::SetConsoleLevel(snip::LogLevel::Warning);
    if (!o.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.dataDir, ec);
        if (ec) {
            std::fprintf(stderr, "snipwell: cannot use --data-dir %s: %s\n", o.dataDir.c_str(), ec.message().c_str());
            return false;
        }
        snip::DataFolder::SetOverride(std::filesystem::absolute(o.dataDir));
    }
    if (!o.logFile.empty()) {
        gLogFile = std::make_unique<snip::FileSink>(o.logFile);
        if (!gLogFile->IsOpen()) {
            std::fprintf(stderr, "snipwell: cannot write --log %s\n", o.logFile.c_str());
            return false;
        }
        snip::Log::AddSink(gLogFile.get());
    }
    // The game's data is found once, before anything reads it; without it nothing can start.
    const content::ContentSearch found = content::FindContentRoot(content::ContentPlacesOfProcess(o.contentDir));
    if (found.root.empty()) {
        std::fprintf(stderr, "snipwell: %s\n", found.error.c_str());
        return false;
    }
    content::SetContentRoot(found.root);
    snip::Log::Info("Content: " + found.root.string());
    snip::ServiceSettings::Load();
    if (!o.remoteTemplate.empty())
        snip::ServiceSettings::Set("remote_config", "template", std::filesystem::absolute(o.remoteTemplate).string());
    return true;
}

void ConfigureClock(snip::World& world, const RunnerOptions& o, bool desktop) {
    snip::ClockSettings settings = snip::ReadClockSettings();
    if (o.clockStart) settings.start = o.clockStart;
    settings.jumps.insert(settings.jumps.end(), o.clockJumps.begin(), o.clockJumps.end());
    snip::WallClock& clock = world.GetSystem<snip::WallClock>();
    snip::ApplyClockSettings(clock, settings, desktop);
    snip::Log::Info(std::string("Wall clock: ") +
                    (clock.Source() == snip::WallClockSource::System ? "system" : "simulated") + ", now " +
                    snip::FormatUtc(clock.Now()));
}

nlohmann::ordered_json DescribeWorld(snip::World& world, const GameHooks& hooks) {
    nlohmann::ordered_json j;
    snip::Scene& active = world.ActiveScene();
    j["scene"] = active.BuildIndex();
    j["scene_name"] = active.Name();
    j["frame"] = world.FrameCount();
    j["time"] = world.TimeSeconds();
    snip::WallClock& clock = world.GetSystem<snip::WallClock>();
    j["clock"] = {{"utc", snip::FormatUtc(clock.Now(), 3)},
                  {"source", clock.Source() == snip::WallClockSource::System ? "system" : "simulated"},
                  {"shift", snip::FormatDuration(clock.Offset())},
                  {"monotonic", clock.Monotonic()}};
    if (hooks.describe) {
        nlohmann::ordered_json extra = hooks.describe(world);
        for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
    }
    return j;
}

int RunHeadless(const RunnerOptions& o, const GameHooks& hooks, const std::function<bool(snip::World&)>& finished) {
    InputScript script;
    if (!o.scriptFile.empty()) {
        std::string error;
        if (!script.Load(o.scriptFile, error)) {
            std::fprintf(stderr, "snipwell: --script %s: %s\n", o.scriptFile.c_str(), error.c_str());
            return 2;
        }
    }

    snip::WorldOptions wo;
    wo.seed = o.seed;
    auto world = std::make_unique<snip::World>(wo);
    ConfigureClock(*world, o, false);
    if (hooks.install) hooks.install(*world);
    auto& scenes = world->GetSystem<snip::SceneManager>();
    if (!scenes.LoadScene(o.startScene)) {
        std::fprintf(stderr, "snipwell: scene %d is not in the game\n", o.startScene);
        return 2;
    }

    const float dt = static_cast<float>(o.dt);
    const long long maxFrames = o.frames ? *o.frames : -1;
    // A run for a number of levels gives each of them ample time before it counts as stuck.
    const double defaultSeconds = o.levels ? 600.0 * *o.levels : 10.0;
    const double maxSeconds = o.seconds ? *o.seconds : (o.frames ? -1.0 : defaultSeconds);
    for (long long frame = 0;; ++frame) {
        if (maxFrames >= 0 && frame >= maxFrames) break;
        if (maxSeconds >= 0 && world->TimeSeconds() + 1e-9 >= maxSeconds) break;
        script.Feed(world->TimeSeconds(), world->InputEvents());
        if (o.bot && hooks.botStep) hooks.botStep(*world);
        // Game time stands still while the network answers, so a run's frames do not depend on
        // how fast it does (a run of fixed steps would otherwise outpace any real request).
        snip::WebRequest::WaitWhileInFlight(kLongestNetworkWait);
        world->Step(dt);
        // The lines of a finished level (with --progress) and the bot's come through here.
        if (hooks.drainReports) {
            bool any = false;
            for (const std::string& line : hooks.drainReports(*world)) {
                std::printf("%s\n", line.c_str());
                any = true;
            }
            if (any) std::fflush(stdout);
        }
        if (finished && finished(*world)) break;
    }

    nlohmann::ordered_json state = DescribeWorld(*world, hooks);
    // The game shuts down as it would on a phone: quit, then every scene is torn down.
    world->SendApplicationQuit();
    world.reset();
    if (!o.dumpState.empty()) {
        std::ofstream out(o.dumpState);
        if (!out) {
            std::fprintf(stderr, "snipwell: cannot write --dump-state %s\n", o.dumpState.c_str());
            return 2;
        }
        out << state.dump(2) << "\n";
    }
    return 0;
}

}  // namespace snipwell::app
