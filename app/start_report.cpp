/*
 * Records when each named start-up moment first appears and writes the list as JSON. MarkMainEntry
 * has to run before the rest, since the report measures from its process-wide time; Observe
 * follows each frame and Write comes at the end.
 */
#include "app/start_report.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>

namespace snipwell::app {
namespace {

// std::chrono::steady_clock is CLOCK_MONOTONIC on Linux, the clock a harness reads too.
double MonotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double gMainEntry = 0;

}  // namespace

void StartReport::MarkMainEntry() { gMainEntry = MonotonicSeconds(); }

// Each name is noted once, at its first frame. An absent hook or an empty name notes nothing, and
// "salon" is the name that ends the watch.
bool StartReport::Observe(snip::World& world, const GameHooks& hooks, long long frame) {
    const auto seen = [this](const std::string& name) {
        for (const Moment& m : moments)
            if (m.name == name) return true;
        return false;
    };
    if (seen("salon")) return true;
    const std::string now = hooks.startMoment ? hooks.startMoment(world) : std::string();
    if (now.empty() || seen(now)) return false;
    moments.push_back({now, frame, world.UnscaledTimeSeconds(), MonotonicSeconds()});
    return now == "salon";
}

bool StartReport::Write(const std::string& path) const {
    // The ordered type keeps keys as inserted. With main entered at 100.0 and a moment at 102.5,
    // since_main_s is 2.5.
    nlohmann::ordered_json j;
    j["main_monotonic_s"] = gMainEntry;
    j["moments"] = nlohmann::ordered_json::array();
    for (const Moment& m : moments) {
        j["moments"].push_back({{"moment", m.name},
                                {"frame", m.frame},
                                {"game_s", m.gameSeconds},
                                {"monotonic_s", m.monotonicSeconds},
                                {"since_main_s", m.monotonicSeconds - gMainEntry}});
    }
    std::ofstream out(path);
    out << j.dump(2) << "\n";
    // This one test also catches a file that could not be opened.
    if (!out) {
        std::fprintf(stderr, "snipwell: cannot write --start-report %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace snipwell::app
