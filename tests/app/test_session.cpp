// The session skeleton with a backend that writes down what it is asked: the world made and
// prepared before the game, the frame's order (the backend's input, the script's and the bot's,
// the step hook, the step, the game's lines, the end of the frame), both ways a run ends, and
// the quit after the backend's last look at the world.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "engine/scene/scene_manager.h"

namespace snipwell::app {
namespace {

using Log = std::shared_ptr<std::vector<std::string>>;

// Prepare puts this empty service into the world and the install hook looks it up, so the log
// shows whether preparation came before installation.
struct Marker {
    virtual ~Marker() = default;
};

class QuitWatch final : public snip::Behaviour {
public:
    // Null until the scene's builder assigns it just after AddComponent, so no callback that can
    // run before then may use it.
    Log log;
    void OnApplicationQuit() override { log->push_back("quit"); }
};

// Writes each backend call into the log that the hooks and QuitWatch also share, so one list holds
// the order across all of them.
class Recorder final : public SessionBackend {
public:
    Recorder(Log l, int frames, bool stopAtEnd) : log(std::move(l)), framesLeft(frames), stop(stopAtEnd) {}
    void Prepare(snip::World& world) override {
        log->push_back("prepare");
        world.Services().Set<Marker>(std::make_shared<Marker>());
    }
    void Started(snip::World& world) override {
        log->push_back(std::string("started in scene ") + std::to_string(world.ActiveScene().BuildIndex()));
    }
    std::optional<float> BeginFrame(Session&) override {
        // The count is tested before it drops: with 2 frames, two calls pass and the third returns
        // nullopt, leaving no "begin" line.
        if (framesLeft-- <= 0) return std::nullopt;
        log->push_back("begin");
        // Half a second is exact in binary, so the second frame's time prints as "0.500000" with
        // no rounding error.
        return 0.5f;
    }
    void BeforeStep(Session& s) override {
        log->push_back("before step at " + std::to_string(s.World().TimeSeconds()) + " s");
    }
    bool EndFrame(Session&) override {
        log->push_back("end");
        // False ends the run, but only after "end" is logged.
        return !stop;
    }
    void Ending(Session& s) override { log->push_back("ending after " + std::to_string(s.World().FrameCount()) + " frames"); }

private:
    Log log;
    int framesLeft;
    bool stop;
};

// Each lambda copies the shared pointer, so the log outlives this call for as long as the hooks
// do.
GameHooks Hooks(const Log& log) {
    GameHooks hooks;
    hooks.install = [log](snip::World& w) {
        log->push_back(w.Services().Has<Marker>() ? "install (prepared)" : "install (not prepared)");
        w.GetSystem<snip::SceneManager>().Register(0, "watch", [log](snip::World& world, snip::Scene&) {
            world.CreateGameObject("watch")->AddComponent<QuitWatch>()->log = log;
        });
    };
    hooks.botStep = [log](snip::World&) { log->push_back("bot"); };
    hooks.drainReports = [log](snip::World&) {
        log->push_back("lines");
        return std::vector<std::string>{};
    };
    return hooks;
}

TEST(Session, RunsTheFrameInOrderAndQuitsAfterTheBackendsLastLook) {
    struct Case {
        const char* name;
        int frames;
        bool backendStops;
        bool finishAfterTwo;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> start = {"prepare", "install (prepared)", "started in scene 0"};
    // Leaves "end" out because a run ended by the game stops after "lines"; each case adds it
    // where it belongs.
    auto frame = [](const char* at) {
        return std::vector<std::string>{"begin", "bot", std::string("before step at ") + at, "lines"};
    };
    auto join = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> out;
        for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    // With two frames, the steps start at 0 and 0.5 s, and the third BeginFrame ends the run. In
    // the last case five frames are on offer, but the finish condition holds at frame count 2,
    // before a second "end".
    const Case cases[] = {
        {"the backend has no more frames", 2, false, false,
         join({start, frame("0.000000 s"), {"end"}, frame("0.500000 s"), {"end", "ending after 2 frames", "quit"}})},
        {"the backend ends the run", 5, true, false,
         join({start, frame("0.000000 s"), {"end", "ending after 1 frames", "quit"}})},
        {"the game's end comes before the frame's end", 5, false, true,
         join({start, frame("0.000000 s"), {"end"}, frame("0.500000 s"), {"ending after 2 frames", "quit"}})},
    };
    for (const Case& c : cases) {
        Log log = std::make_shared<std::vector<std::string>>();
        RunnerOptions o;
        o.bot = true;
        Recorder backend(log, c.frames, c.backendStops);
        Session::Finished finished;
        // Otherwise left empty, so only the backend can end the run.
        if (c.finishAfterTwo) finished = [](snip::World& w) { return w.FrameCount() >= 2; };
        const GameHooks hooks = Hooks(log);
        // Starts at neither result, so the 0 checked below must come from Start.
        int status = -1;
        std::unique_ptr<Session> session = Session::Start(o, hooks, backend, finished, status);
        ASSERT_TRUE(session) << c.name;
        EXPECT_EQ(status, 0);
        session->Run();
        EXPECT_EQ(*log, c.expected) << c.name;
    }
}

TEST(Session, ABadScriptOrAMissingSceneStopsTheStart) {
    Log log = std::make_shared<std::vector<std::string>>();
    const GameHooks hooks = Hooks(log);
    Recorder backend(log, 1, false);
    int status = 0;
    RunnerOptions noScene;
    // The hooks register scene 0 only, so index 7 has nothing to load.
    noScene.startScene = 7;
    EXPECT_EQ(Session::Start(noScene, hooks, backend, {}, status), nullptr);
    EXPECT_EQ(status, 2);

    const std::filesystem::path script =
        std::filesystem::temp_directory_path() / ("snip-session-" + std::to_string(::getpid()) + ".script");
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Start reads it.
    std::ofstream(script) << "0.5 wobble 1 2\n";
    RunnerOptions badScript;
    badScript.scriptFile = script.string();
    // Drops whatever the first attempt logged, and the status is reset too, so the checks below
    // see only the second attempt.
    log->clear();
    status = 0;
    EXPECT_EQ(Session::Start(badScript, hooks, backend, {}, status), nullptr);
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(log->empty()) << "nothing is made before the script is read";
    std::filesystem::remove(script);
}

}  // namespace
}  // namespace snipwell::app
