#pragma once
// One run of the game, whatever shows it: the process prepared (data folder, log, the game's
// data, the service settings), then a world made with the run's seed and wall clock, the
// backend's own services, the game installed and the start scene loaded, and the frame loop:
// input from the script and the bot, World::Step, the game's lines. The headless runner and the
// desktop player are its backends and add only what is theirs (a fixed step, the network wait
// and the state dump; a window, GL and sound). Nothing here includes SDL or GL, so a web
// backend can drive it from the browser's frame callback too.

#include <functional>
#include <memory>
#include <optional>

#include "app/game_hooks.h"
#include "app/input_script.h"
#include "app/runner_options.h"
#include "engine/core/world.h"

namespace snipwell::app {

/// Sets up the data folder, the log file, the game's data folder and the service settings for
/// a run of either kind.
/// Returns false (with a message on stderr) when something the flags name cannot be used.
bool PrepareRun(const RunnerOptions& options);

/// Sets the world's wall clock from the "clock" section of services.json and the clock flags (a
/// flag's start wins over the file's; the jumps of both apply). With no start given, a headless
/// run starts at the clock's fixed default and the desktop (`desktop`) follows the system clock.
void ConfigureClock(snip::World& world, const RunnerOptions& options, bool desktop);

class Session;

/// What a way of showing the game adds to a session. Every call comes from Session::Run.
class SessionBackend {
public:
    virtual ~SessionBackend() = default;
    /// The wall clock follows the system (unless a start is set) rather than being simulated.
    virtual bool SystemClock() const { return false; }
    /// The backend's own services on the new world, before the game is installed.
    virtual void Prepare(snip::World&) {}
    /// The start scene is loaded; the first frame comes next.
    virtual void Started(snip::World&) {}
    /// Starts a frame: the seconds it steps, or none to end the run. Input of the backend's own
    /// goes into the world's queue here, before the script's and the bot's.
    virtual std::optional<float> BeginFrame(Session& session) = 0;
    /// Between the frame's input and its step.
    virtual void BeforeStep(Session&) {}
    /// After the step and the game's lines (drawing, presenting); false ends the run.
    virtual bool EndFrame(Session&) { return true; }
    /// The run is over; the world still stands (the application has not been told it quits).
    virtual void Ending(Session&) {}
};

class Session {
public:
    /// Asked after every frame; true ends the run.
    using Finished = std::function<bool(snip::World&)>;

    /// Reads the script, makes the world and loads the start scene. Null with a message on
    /// stderr and `status` 2 when the script cannot be read or the scene is not in the game.
    static std::unique_ptr<Session> Start(const RunnerOptions& options, const GameHooks& hooks,
                                          SessionBackend& backend, Finished finished, int& status);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    /// Plays frames until the backend or `finished` ends the run (or, with --start-report, the
    /// salon's first frame with a button to press is shown), then quits the game as a phone does:
    /// the backend's Ending, the application's quit, every scene torn down. 0, or 2 when the
    /// start report cannot be written.
    int Run();
    /// One frame of Run, for a backend whose frames are called back (a browser's): false once
    /// the run is over, when End comes next.
    bool PlayFrame();
    /// The end of Run: the backend's Ending, the application's quit, the world torn down. Once.
    void End();

    snip::World& World() { return *world; }
    const GameHooks& Hooks() const { return *hooks; }

private:
    Session(const RunnerOptions& options, const GameHooks& hooks, SessionBackend& backend, Finished finished);
    /// This frame's script events and the bot's input, then the step and the game's lines.
    void Frame(float dt);

    const RunnerOptions* options;
    const GameHooks* hooks;
    SessionBackend* backend;
    Finished finished;
    InputScript script;
    std::unique_ptr<snip::World> world;
};

}  // namespace snipwell::app
