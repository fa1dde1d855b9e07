// snipwell: the desktop player, or with --headless the fixed-step runner.
#include <cstdio>

#include "app/headless_runner.h"
#include "app/play.h"
#include "app/runner_options.h"
#include "app/start_report.h"
#include "content/content_reader.h"
#include "engine/core/allocator.h"
#ifdef SNIPWELL_DESKTOP
#include "app/player/desktop_player.h"
#endif

// The exit status is the parser's own when it asks to stop, 2 when the run cannot be prepared or
// the game data is unusable, and otherwise whatever the chosen runner returns.
int main(int argc, char** argv) {
    snipwell::app::StartReport::MarkMainEntry();
    snip::TuneAllocator();
    snipwell::app::ParseResult parsed = snipwell::app::ParseRunnerOptions(argc, argv);
    if (parsed.exitNow) {
        // Only a message with status 0 goes to stdout, so errors never mix with output that is
        // piped on.
        std::fputs(parsed.message.c_str(), parsed.status == 0 ? stdout : stderr);
        return parsed.status;
    }
    snipwell::app::RunnerOptions options = parsed.options;
    if (!snipwell::app::PrepareRun(options)) return 2;
    try {
        snipwell::app::Play play = snipwell::app::MakePlay(options);
#ifdef SNIPWELL_DESKTOP
        // Without SNIPWELL_DESKTOP this branch is not compiled, and every run goes headless
        // whatever the option says.
        if (!options.headless) return snipwell::player::RunDesktop(options, play.hooks, play.finished);
#endif
        return snipwell::app::RunHeadless(options, play.hooks, play.finished);
    } catch (const snipwell::content::ContentError& e) {
        // The designer's data is unusable: say where, and do not start.
        std::fprintf(stderr, "snipwell: %s\n", e.what());
        return 2;
    }
}
