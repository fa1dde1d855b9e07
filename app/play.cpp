/*
 * Assembles what one run of the game needs: the hooks, the bot and the two watches behind them.
 * The lambdas hold shared pointers, so the bot and watches live as long as any hook does, even
 * after the Play is gone. The drain hook is also what makes the watches observe the world, and the
 * end condition reads the level watch, so a finished level counts only after a drain.
 */
#include "app/play.h"

#include <string>
#include <utility>
#include <vector>

#include "content/bot_tools.h"
#include "content/game_content.h"

namespace snipwell::app {

Play MakePlay(const RunnerOptions& options) {
    Play play;
    play.bot = std::make_shared<content::Bot>(options.botSkill);
    content::ParseConsentPlay(options.botConsent, play.bot->consent.play);
    play.bot->Training().visits = !options.botNoTraining;
    play.watch = std::make_shared<content::LevelWatch>();
    play.toolWatch = std::make_shared<content::ToolWatch>();
    auto bot = play.bot;
    auto watch = play.watch;
    auto toolWatch = play.toolWatch;
    const bool progress = options.progress;
    const bool quiet = options.quiet;
    GameHooks& hooks = play.hooks;
    hooks.botStep = [bot](snip::World& world) { bot->Step(world); };
    // The bot's lines (not under --quiet), then one line per level finished and per tool action
    // in this frame.
    hooks.drainReports = [bot, watch, toolWatch, progress, quiet](snip::World& world) {
        watch->Observe(world);
        toolWatch->Observe(world);
        std::vector<std::string> lines = bot->Drain();
        // Quiet silences the bot's lines only; the lines of the watches depend on progress alone.
        if (quiet) lines.clear();
        for (std::string& line : watch->Drain())
            if (progress) lines.push_back(std::move(line));
        for (std::string& line : toolWatch->Drain())
            if (progress) lines.push_back(std::move(line));
        return lines;
    };
    hooks.install = content::InstallGame;
    hooks.describe = content::DescribeGame;
    hooks.progressLine = content::ProgressLine;
    hooks.startMoment = content::StartMoment;
    if (options.levels) {
        const size_t wanted = static_cast<size_t>(*options.levels);
        auto levelWatch = play.watch;
        // At least as many, not exactly as many, so the run still ends if the count passes the
        // wanted number between two checks.
        play.finished = [levelWatch, wanted](snip::World&) { return levelWatch->Levels().size() >= wanted; };
    }
    return play;
}

}  // namespace snipwell::app
