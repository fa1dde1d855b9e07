// snipwell: the desktop player, or with --headless the fixed-step runner.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/runner_options.h"
#include "app/start_report.h"
#include "content/bot.h"
#include "content/content_reader.h"
#include "content/game_content.h"
#include "engine/core/allocator.h"
#ifdef SNIPWELL_DESKTOP
#include "app/player/desktop_player.h"
#endif

namespace {

struct Play {
    std::shared_ptr<snipwell::content::Bot> bot;
    std::shared_ptr<snipwell::content::LevelWatch> watch;
    std::shared_ptr<snipwell::content::ToolWatch> toolWatch;
    snipwell::app::GameHooks hooks;
};

Play MakePlay(const snipwell::app::RunnerOptions& options) {
    Play play;
    play.bot = std::make_shared<snipwell::content::Bot>(options.botSkill);
    snipwell::content::ParseConsentPlay(options.botConsent, play.bot->consent.play);
    play.bot->Training().visits = !options.botNoTraining;
    play.watch = std::make_shared<snipwell::content::LevelWatch>();
    play.toolWatch = std::make_shared<snipwell::content::ToolWatch>();
    auto bot = play.bot;
    auto watch = play.watch;
    auto toolWatch = play.toolWatch;
    const bool progress = options.progress;
    const bool quiet = options.quiet;
    snipwell::app::GameHooks& hooks = play.hooks;
    hooks.botStep = [bot](snip::World& world) { bot->Step(world); };
    // The bot's lines (not under --quiet), then one line per level finished and per tool action
    // in this frame.
    hooks.drainReports = [bot, watch, toolWatch, progress, quiet](snip::World& world) {
        watch->Observe(world);
        toolWatch->Observe(world);
        std::vector<std::string> lines = bot->Drain();
        if (quiet) lines.clear();
        for (std::string& line : watch->Drain())
            if (progress) lines.push_back(std::move(line));
        for (std::string& line : toolWatch->Drain())
            if (progress) lines.push_back(std::move(line));
        return lines;
    };
    hooks.install = snipwell::content::InstallGame;
    hooks.describe = snipwell::content::DescribeGame;
    hooks.progressLine = snipwell::content::ProgressLine;
    hooks.startMoment = snipwell::content::StartMoment;
    return play;
}

}  // namespace

int main(int argc, char** argv) {
    snipwell::app::StartReport::MarkMainEntry();
    snip::TuneAllocator();
    snipwell::app::ParseResult parsed = snipwell::app::ParseRunnerOptions(argc, argv);
    if (parsed.exitNow) {
        std::fputs(parsed.message.c_str(), parsed.status == 0 ? stdout : stderr);
        return parsed.status;
    }
    snipwell::app::RunnerOptions options = parsed.options;
    if (!snipwell::app::PrepareRun(options)) return 2;
    try {
        Play play = MakePlay(options);
        std::function<bool(snip::World&)> finished;
        if (options.levels) {
            const size_t wanted = static_cast<size_t>(*options.levels);
            auto watch = play.watch;
            finished = [watch, wanted](snip::World&) { return watch->Levels().size() >= wanted; };
        }
#ifdef SNIPWELL_DESKTOP
        if (!options.headless) return snipwell::player::RunDesktop(options, play.hooks, finished);
#endif
        return snipwell::app::RunHeadless(options, play.hooks, finished);
    } catch (const snipwell::content::ContentError& e) {
        // The designer's data is unusable: say where, and do not start.
        std::fprintf(stderr, "snipwell: %s\n", e.what());
        return 2;
    }
}
