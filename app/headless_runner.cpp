#include "app/headless_runner.h"

#include <cstdio>
#include <fstream>
#include <optional>

#include "engine/core/wall_clock.h"
#include "engine/services/web_request.h"

namespace snipwell::app {
namespace {

// Each request ends by its own time-out; this only guards against waiting for ever.
constexpr double kLongestNetworkWait = 600.0;

// Steps of a fixed length until the frame or time limit, game time held while the network
// answers, and the world described before the game quits.
class FixedStep final : public SessionBackend {
public:
    explicit FixedStep(const RunnerOptions& o)
        : dt(static_cast<float>(o.dt)),
          maxFrames(o.frames ? *o.frames : -1),
          // A run for a number of levels gives each of them ample time before it counts as stuck.
          maxSeconds(o.seconds ? *o.seconds : (o.frames ? -1.0 : (o.levels ? 600.0 * *o.levels : 10.0))) {}

    std::optional<float> BeginFrame(Session& session) override {
        if (maxFrames >= 0 && frame >= maxFrames) return std::nullopt;
        if (maxSeconds >= 0 && session.World().TimeSeconds() + 1e-9 >= maxSeconds) return std::nullopt;
        ++frame;
        return dt;
    }
    // Game time stands still while the network answers, so a run's frames do not depend on how
    // fast it does (a run of fixed steps would otherwise outpace any real request).
    void BeforeStep(Session&) override { snip::WebRequest::WaitWhileInFlight(kLongestNetworkWait); }
    void Ending(Session& session) override { state = DescribeWorld(session.World(), session.Hooks()); }

    nlohmann::ordered_json state;

private:
    float dt;
    long long maxFrames;
    double maxSeconds;
    long long frame = 0;
};

}  // namespace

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
    FixedStep backend(o);
    int status = 0;
    std::unique_ptr<Session> session = Session::Start(o, hooks, backend, finished, status);
    if (!session) return status;
    if (session->Run() != 0) return 2;
    if (!o.dumpState.empty()) {
        std::ofstream out(o.dumpState);
        if (!out) {
            std::fprintf(stderr, "snipwell: cannot write --dump-state %s\n", o.dumpState.c_str());
            return 2;
        }
        out << backend.state.dump(2) << "\n";
    }
    return 0;
}

}  // namespace snipwell::app
