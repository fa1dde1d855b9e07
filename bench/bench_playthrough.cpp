// The bot's playthrough of the game: one process, a fresh data folder, from the start scene and
// the onboarding through level after level, as `snipwell --headless --bot --levels N` plays it.
// Reports the wall time, the process's peak resident memory (VmHWM) and its resident memory
// (VmRSS) after level 5 and after the last level.
//
// A level the bot does not finish within --cap game seconds is given up: the game is shut down
// and started again in the same process on the next level's saved index, as a player coming
// back would find it. Such levels are counted apart (levels_stalled) and their time is left out
// of the wall time of the ended levels, so that the figures of the levels that play through
// stay comparable while some do not.
//
//   bench_playthrough [--levels=47] [--cap=600] [--levels_out=FILE] [Google Benchmark flags]
//
// --levels_out writes one JSON line per level: its number, whether it ended, its client, game
// and wall seconds, and the resident memory after it.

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

int gLevels = 47;
double gCap = 600.0;
std::string gLevelsOut;

struct LevelRun {
    int level = 0;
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
            runs.push_back(run);
        }
        game.reset();
        wall = snipbench::SecondsSince(start);
        state.SetIterationTime(wall);
    }
    double endedWall = 0.0, endedGame = 0.0;
    int ended = 0;
    long rssAfter5 = 0, heapAfter5 = 0;
    std::string stalled;
    for (const LevelRun& r : runs) {
        if (r.ended) {
            ++ended;
            endedWall += r.wallSeconds;
            endedGame += r.gameSeconds;
        } else {
            stalled += (stalled.empty() ? "" : ",") + std::to_string(r.level);
        }
        if (r.level == 5) rssAfter5 = r.rssKiB, heapAfter5 = r.heapKiB;
    }
    const long rssLast = runs.empty() ? 0 : runs.back().rssKiB;
    state.counters["levels_tried"] = static_cast<double>(runs.size());
    state.counters["levels_ended"] = ended;
    state.counters["levels_stalled"] = static_cast<double>(runs.size()) - ended;
    state.counters["wall_s"] = wall;
    state.counters["ended_wall_s"] = endedWall;
    state.counters["ended_game_s"] = endedGame;
    state.counters["peak_rss_mib"] = static_cast<double>(snipbench::ResidentKiB("VmHWM:")) / 1024.0;
    state.counters["rss_after_5_mib"] = static_cast<double>(rssAfter5) / 1024.0;
    state.counters["rss_after_last_mib"] = static_cast<double>(rssLast) / 1024.0;
    state.counters["heap_after_5_mib"] = static_cast<double>(heapAfter5) / 1024.0;
    state.counters["heap_after_last_mib"] =
        runs.empty() ? 0.0 : static_cast<double>(runs.back().heapKiB) / 1024.0;
    state.counters["last_level"] = runs.empty() ? 0 : runs.back().level;
    state.SetLabel(stalled.empty() ? "every level ended" : "stalled: " + stalled);
    if (!gLevelsOut.empty()) {
        std::ofstream out(gLevelsOut);
        for (const LevelRun& r : runs)
            out << "{\"level\":" << r.level << ",\"ended\":" << (r.ended ? "true" : "false")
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
