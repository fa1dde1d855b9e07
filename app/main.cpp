// snipwell: the desktop player, or with --headless the fixed-step runner.
#include <cstdio>
#include <memory>
#include <string>

#include "app/headless_runner.h"
#include "app/runner_options.h"
#include "content/bot.h"
#include "content/content_reader.h"
#include "content/game_content.h"
#ifdef SNIPWELL_DESKTOP
#include "app/player/desktop_player.h"
#endif

namespace {

snipwell::app::GameHooks Hooks(const snipwell::app::RunnerOptions& options) {
    // Both lambdas hold this one bot, so the reports drained are those of the bot that was
    // stepped. It lives until the last copy of the hooks is gone.
    auto bot = std::make_shared<snipwell::content::Bot>(options.botSkill);
    snipwell::app::GameHooks hooks;
    hooks.botStep = [bot](snip::World& world) { bot->Step(world); };
    hooks.drainReports = [bot](snip::World&) { return bot->Drain(); };
    hooks.install = snipwell::content::InstallGame;
    hooks.describe = snipwell::content::DescribeGame;
    hooks.progressLine = snipwell::content::ProgressLine;
    return hooks;
}

}  // namespace

int main(int argc, char** argv) {
    snipwell::app::ParseResult parsed = snipwell::app::ParseRunnerOptions(argc, argv);
    if (parsed.exitNow) {
        std::fputs(parsed.message.c_str(), parsed.status == 0 ? stdout : stderr);
        return parsed.status;
    }
    snipwell::app::RunnerOptions options = parsed.options;
    // Comes before the hooks and either runner, so unusable settings end the run with status 2
    // before a world exists.
    if (!snipwell::app::PrepareRun(options)) return 2;
    // Covers building the hooks as well as both runners, so a ContentError from any of them
    // becomes a message and a status instead of ending in std::terminate. Without SNIPWELL_DESKTOP
    // the headless runner is the only path.
    try {
#ifdef SNIPWELL_DESKTOP
        if (!options.headless) return snipwell::player::RunDesktop(options, Hooks(options));
#endif
        return snipwell::app::RunHeadless(options, Hooks(options));
    } catch (const snipwell::content::ContentError& e) {
        // The designer's data is unusable: say where, and do not start.
        std::fprintf(stderr, "snipwell: %s\n", e.what());
        return 2;
    }
}
