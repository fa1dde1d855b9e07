// A whole level played headless by the bot, from the start scene of a game whose saved progress
// stands at that level, to the frame its claim moves the saved level index on: what a run of
// `snipwell --headless --bot --levels 1` does on a data folder at that level, timed in-process
// so the process start (and the sound synthesis done once per process) is not counted. The
// figure is game seconds per wall second.
//
// Every level of the game (a level the bot does not finish within ten game minutes is reported
// with ended = 0).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/headless_play.h"
#include "content/sounds/game_sounds.h"

namespace {

constexpr double kLevelCap = 600.0;  // game seconds before a level counts as stuck

void BM_LevelHeadless(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    snipbench::QuietLog();
    // The sounds are synthesised once per process (tens of milliseconds): a start-up cost, paid
    // here before the clock runs so that no level's figure depends on which level ran first.
    (void)snipwell::content::SharedGameSounds();
    double gameSeconds = 0.0, wallSeconds = 0.0;
    bool ended = true;
    std::string client;
    for (auto _ : state) {
        snipbench::DataDir dir("level" + std::to_string(level));
        snipbench::SaveLevelIndex(level - 1);
        const auto start = snipbench::Clock::now();
        {
            snipbench::HeadlessGame game;
            ended = game.PlayOneLevel(kLevelCap) && ended;
            gameSeconds += game.GameSeconds();
            if (ended) client = game.LastLevel().client;
        }
        const double wall = snipbench::SecondsSince(start);
        wallSeconds += wall;
        state.SetIterationTime(wall);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_seconds"] = gameSeconds / n;
    state.counters["ended"] = ended ? 1.0 : 0.0;
    state.counters["game_per_wall"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    state.SetLabel(ended ? client : "did not end");
}

}  // namespace

BENCHMARK(BM_LevelHeadless)
    ->DenseRange(1, 47)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

BENCHMARK_MAIN();
