/*
 * Carries a run from process set-up to teardown. PrepareRun sets process-wide state and comes
 * first; Session::Start then builds the world, and Run repeats PlayFrame until something ends the
 * run, then calls End. A Session keeps pointers to the options, hooks and backend, so all three
 * must outlive it. A null `world` marks a run that has ended.
 */
#include "app/session.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/start_report.h"
#include "content/content_root.h"
#include "engine/core/log.h"
#include "engine/core/wall_clock.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/clock_settings.h"
#include "engine/services/service_settings.h"
#include "engine/storage/data_folder.h"

namespace snipwell::app {
namespace {

// Owns the sink for the life of the process, because the log is handed only a raw pointer to it.
std::unique_ptr<snip::FileSink> gLogFile;

}  // namespace

// The order matters: the console level and log file are set before the "Content:" line is logged,
// and the data folder before the service settings load. A failure returns at once and leaves the
// earlier steps in effect.
bool PrepareRun(const RunnerOptions& o) {
    if (o.quiet) snip::Log::SetConsoleLevel(snip::LogLevel::Warning);
    if (!o.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.dataDir, ec);
        // A folder that already exists is no error here.
        if (ec) {
            std::fprintf(stderr, "snipwell: cannot use --data-dir %s: %s\n", o.dataDir.c_str(), ec.message().c_str());
            return false;
        }
        // Made absolute so that a later change of working directory cannot move the data folder.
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
    // Set after Load, so the flag has the last word over the loaded value.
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
    // Logged after the settings are applied, so the line shows the clock the run really uses.
    snip::Log::Info(std::string("Wall clock: ") +
                    (clock.Source() == snip::WallClockSource::System ? "system" : "simulated") + ", now " +
                    snip::FormatUtc(clock.Now()));
}

Session::Session(const RunnerOptions& o, const GameHooks& h, SessionBackend& b, Finished f)
    : options(&o), hooks(&h), backend(&b), finished(std::move(f)) {}

// A session whose start failed drops its world without the application's quit: the game never ran.
Session::~Session() = default;

std::unique_ptr<Session> Session::Start(const RunnerOptions& o, const GameHooks& hooks, SessionBackend& backend,
                                        Finished finished, int& status) {
    status = 0;
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<Session> s(new Session(o, hooks, backend, std::move(finished)));
    if (!o.scriptFile.empty()) {
        std::string error;
        // Loaded before the world is made, so an unreadable script ends the start early.
        if (!s->script.Load(o.scriptFile, error)) {
            std::fprintf(stderr, "snipwell: --script %s: %s\n", o.scriptFile.c_str(), error.c_str());
            status = 2;
            return nullptr;
        }
    }
    snip::WorldOptions wo;
    wo.seed = o.seed;
    s->world = std::make_unique<snip::World>(wo);
    // The clock comes first, then the backend's services, the game and the scene, so each later
    // step finds the earlier ones in place.
    ConfigureClock(*s->world, o, backend.SystemClock());
    backend.Prepare(*s->world);
    if (hooks.install) hooks.install(*s->world);
    if (!s->world->GetSystem<snip::SceneManager>().LoadScene(o.startScene)) {
        std::fprintf(stderr, "snipwell: scene %d is not in the game\n", o.startScene);
        status = 2;
        return nullptr;
    }
    backend.Started(*s->world);
    return s;
}

// Script events are picked by the time before the step and queued first, then the bot acts, so the
// step sees both. Reports are drained afterwards, which prints a frame's lines within that frame.
void Session::Frame(float dt) {
    script.Feed(world->TimeSeconds(), world->InputEvents());
    if (options->bot && hooks->botStep) hooks->botStep(*world);
    backend->BeforeStep(*this);
    world->Step(dt);
    // The lines of a finished level (with --progress) and the bot's come through here.
    if (hooks->drainReports) {
        bool any = false;
        for (const std::string& line : hooks->drainReports(*world)) {
            std::printf("%s\n", line.c_str());
            any = true;
        }
        // Flushed only when something was printed, so a reader on a pipe gets the lines at once
        // without a flush on each frame.
        if (any) std::fflush(stdout);
    }
}

bool Session::PlayFrame() {
    if (!world) return false;
    const std::optional<float> dt = backend->BeginFrame(*this);
    if (!dt) return false;
    Frame(*dt);
    // Asked after the step but before EndFrame, so the frame that finishes the run, or asks to
    // quit, does not reach EndFrame.
    if (finished && finished(*world)) return false;
    // The game asked to quit (the home screen's question).
    if (world->QuitRequested()) return false;
    return backend->EndFrame(*this);
}

// The backend's Ending still sees a whole world, then the game hears of the quit, then the world
// goes. A second call does nothing.
void Session::End() {
    if (!world) return;
    backend->Ending(*this);
    world->SendApplicationQuit();
    world.reset();
}

int Session::Run() {
    StartReport start;
    const bool measuringStart = !options->startReport.empty();
    // A moment counts once its frame is made (and on a window, shown).
    while (PlayFrame())
        if (measuringStart && start.Observe(*world, *hooks, world->FrameCount())) break;
    // The world is already gone if End was called before this point; no report is written then.
    if (!world) return 0;
    End();
    return measuringStart && !start.Write(options->startReport) ? 2 : 0;
}

}  // namespace snipwell::app
