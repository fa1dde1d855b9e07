// The bot's playthrough of the game: one process, a fresh data folder, from the start scene and
// the onboarding through level after level, as `snipwell --headless --bot --levels N` plays it.
// By default the whole game twice (94 levels: after the last level the saved index wraps to the
// first), so that memory the game keeps and grows shows as the second pass needing more than the
// first. Reports the wall time, the process's peak resident memory (VmHWM), and after every level
// its resident memory (VmRSS) and the heap in use, each level with its pass.
//
// A level the bot does not finish within --cap game seconds is given up: the game is shut down
// and started again in the same process on the next level's saved index, as a player coming
// back would find it. Such levels are counted apart (levels_stalled) and their time is left out
// of the wall time of the ended levels, so that the figures of the levels that play through
// stay comparable while some do not.
//
//   bench_playthrough [--levels=94] [--cap=600] [--levels_out=FILE] [Google Benchmark flags]
//
// --levels_out writes one JSON line per level: its number and pass (1, then 2 from the first
// level whose number is not above the one before), whether it ended, its client, game and wall
// seconds, and the resident memory and heap in use after it.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <cstdlib>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/headless_play.h"
#include "engine/core/allocator.h"

namespace {

int gLevels = 94;
double gCap = 600.0;
std::string gLevelsOut;

struct LevelRun {
    int level = 0;
    int pass = 1;
    bool ended = false;
    std::string client;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    long rssKiB = 0;
    long heapKiB = 0;  // what the allocator has handed out and not had back
};

// The heap in use, as against the pages the process holds: the allocator keeps freed memory for
// reuse, so the resident figure stays at the highest the heap has reached.
long HeapInUseKiB() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

void BM_Playthrough(benchmark::State& state) {
    snipbench::QuietLog();
    std::vector<LevelRun> runs;
    double wall = 0.0;
    for (auto _ : state) {
        runs.clear();
        snipbench::DataDir dir("playthrough");
        const auto start = snipbench::Clock::now();
        auto game = std::make_unique<snipbench::HeadlessGame>();
        for (int k = 0; k < gLevels; ++k) {
            LevelRun run;
            run.level = snipbench::SavedLevelIndex() + 1;
            const double gameBefore = game->GameSeconds();
            const auto levelStart = snipbench::Clock::now();
            run.ended = game->PlayOneLevel(gCap);
            run.gameSeconds = game->GameSeconds() - gameBefore;
            run.wallSeconds = snipbench::SecondsSince(levelStart);
            if (run.ended) {
                run.level = game->LastLevel().level;
                run.client = game->LastLevel().client;
            } else {
                // Given up: start the game again on the next level.
                game.reset();
                snipbench::SaveLevelIndex(run.level % gLevels);
                game = std::make_unique<snipbench::HeadlessGame>();
            }
            run.rssKiB = snipbench::ResidentKiB();
            run.heapKiB = HeapInUseKiB();
            if (!runs.empty()) run.pass = runs.back().pass + (run.level <= runs.back().level ? 1 : 0);
            runs.push_back(run);
        }
        game.reset();
        wall = snipbench::SecondsSince(start);
        state.SetIterationTime(wall);
    }
    double endedWall = 0.0, endedGame = 0.0;
    int ended = 0;
    std::string stalled;
    for (const LevelRun& r : runs) {
        if (r.ended) {
            ++ended;
            endedWall += r.wallSeconds;
            endedGame += r.gameSeconds;
        } else {
            stalled += (stalled.empty() ? "" : ",") + std::to_string(r.level);
        }
    }
    state.counters["levels_tried"] = static_cast<double>(runs.size());
    state.counters["levels_ended"] = ended;
    state.counters["levels_stalled"] = static_cast<double>(runs.size()) - ended;
    state.counters["wall_s"] = wall;
    state.counters["ended_wall_s"] = endedWall;
    state.counters["ended_game_s"] = endedGame;
    state.counters["peak_rss_mib"] = static_cast<double>(snipbench::ResidentKiB("VmHWM:")) / 1024.0;
    state.counters["passes"] = runs.empty() ? 0 : runs.back().pass;
    state.counters["last_level"] = runs.empty() ? 0 : runs.back().level;
    state.SetLabel(stalled.empty() ? "every level ended" : "stalled: " + stalled);
    if (!gLevelsOut.empty()) {
        std::ofstream out(gLevelsOut);
        for (const LevelRun& r : runs)
            out << "{\"level\":" << r.level << ",\"pass\":" << r.pass << ",\"ended\":" << (r.ended ? "true" : "false")
                << ",\"client\":\"" << r.client << "\",\"game_s\":" << r.gameSeconds
                << ",\"wall_s\":" << r.wallSeconds << ",\"rss_kib\":" << r.rssKiB
                << ",\"heap_kib\":" << r.heapKiB << "}\n";
    }
}

BENCHMARK(BM_Playthrough)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

/// Takes this file's own flags out of argv; false on a bad value.
bool TakeFlags(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            const size_t n = std::strlen(name);
            return a.compare(0, n, name) == 0 ? argv[i] + n : nullptr;
        };
        if (const char* v = value("--levels=")) {
            gLevels = std::atoi(v);
            if (gLevels < 1) return false;
        } else if (const char* c = value("--cap=")) {
            gCap = std::atof(c);
            if (!(gCap > 0.0)) return false;
        } else if (const char* o = value("--levels_out=")) {
            gLevelsOut = o;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // As the game does, so that the resident figures are those of the game.
    snip::TuneAllocator();
    if (!TakeFlags(argc, argv)) {
        std::fprintf(stderr,
                     "bench_playthrough: --levels needs a whole number above 0, --cap a time above 0\n");
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
