/*
 * Turns argv into RunnerOptions with CLI11. Most flags are bound straight to a field, so a flag
 * that is not given leaves the default from the struct. The clock flags go through local strings
 * instead and are converted once parsing has succeeded. Help, version and bad input arrive as
 * exceptions and become exitNow, a status and a message, leaving the printing and exiting to the
 * caller.
 */
#include "app/runner_options.h"

#include <CLI/CLI.hpp>

#include <sstream>

#include "engine/core/app_info.h"
#include "engine/services/clock_settings.h"

namespace snipwell::app {

ParseResult ParseRunnerOptions(int argc, const char* const* argv) {
    ParseResult result;
    // A reference into the result, so parsing writes directly into what is returned. After bad
    // input the options may be partly filled; check exitNow before using them.
    RunnerOptions& o = result.options;
    CLI::App cli{"Snipwell: a hair-salon game. Without --headless it opens the game window."};
    const std::string versionLine = std::string("snipwell ") + snip::AppInfo::Version();
    cli.set_version_flag("--version", versionLine);

    cli.add_flag("--headless", o.headless, "Run without a window at a fixed step");
    cli.add_option("--data-dir", o.dataDir, "Folder for saves, logs and service records");
    cli.add_option("--content-dir", o.contentDir, "Folder of the game's data (default: the installed data, else the source tree's)");
    cli.add_option("--seed", o.seed, "Seed of the random generator")->check(CLI::NonNegativeNumber);
    // The lower bound refuses zero and negative steps, with which game time would not advance.
    cli.add_option("--dt", o.dt, "Fixed step of a headless run in seconds (default 1/60)")
        ->check(CLI::Range(1e-4, 1.0));
    // Zero is accepted. The field is an optional, so a length of 0 can be told from no length
    // given.
    auto* secondsOpt = cli.add_option("--seconds", o.seconds, "Run this many game seconds, then stop")
                           ->check(CLI::Range(0.0, 1e7));
    // The long long bounds make the validator read the text in the field's own type.
    auto* framesOpt = cli.add_option("--frames", o.frames, "Run this many frames, then stop")
                          ->check(CLI::Range(0LL, 1000000000LL));
    // CLI11 applies an exclusion both ways, so giving both flags in either order is a parse error
    // with status 2.
    secondsOpt->excludes(framesOpt);
    cli.add_option("--start-scene", o.startScene,
                   "Build index of the first scene (0 start, 1 splash, 2 barber, 3 training, 4 the GDPR gate "
                   "demonstration)")
        ->check(CLI::Range(0, 4));
    // The file's existence is tested during parsing; its contents are read later, by
    // Session::Start.
    cli.add_option("--script", o.scriptFile, "Timed pointer and key events to play (see docs/PLAYING.md)")
        ->check(CLI::ExistingFile);
    cli.add_flag("--bot", o.bot, "Let the built-in bot play");
    cli.add_option("--bot-skill", o.botSkill, "How well the bot plays")->check(CLI::IsMember({"perfect", "sloppy"}));
    cli.add_option("--bot-consent", o.botConsent, "How the bot passes the consent screens: accept, or customise its choices")
        ->check(CLI::IsMember({"accept", "customise"}));
    cli.add_flag("--bot-no-training", o.botNoTraining,
                 "The bot never opens the training centre from the salon (for pictures of the levels alone)");
    cli.add_option("--dump-state", o.dumpState, "Write the game state as JSON to this file at the end");
    cli.add_option("--log", o.logFile, "Append the log to this file");
    cli.add_option("--screenshot", o.screenshot, "Desktop: write a PNG of the last frame and exit");
    cli.add_option("--remote-template", o.remoteTemplate, "Remote-configuration template (JSON of key to text)")
        ->check(CLI::ExistingFile);
    cli.add_option("--window-width", o.windowWidth, "Desktop window width")->check(CLI::Range(200, 8000));
    cli.add_option("--window-height", o.windowHeight, "Desktop window height")->check(CLI::Range(200, 8000));
    cli.add_option("--levels", o.levels, "Stop once this many levels have been finished (within the run length)")
        ->check(CLI::Range(1, 1000000));
    cli.add_flag("--progress", o.progress, "Print a line per finished level (level, client, verdict, coins, balance, the salon's XP and stars) and per meta-game action (a star or apron offer answered, a tool, a decoration, a visit to the training centre)");
    cli.add_flag("--quiet", o.quiet, "Only warnings and errors on the console");
    std::string clockStart;
    std::vector<std::string> clockJumps;
    // A CLI11 validator returns an empty string for good input and the error text otherwise. The
    // parsed time is dropped here and worked out again after parsing.
    const CLI::Validator utcTime(
        [](std::string& text) {
            snip::ParsedTime t = snip::ParseUtc(text);
            return t ? std::string() : t.error;
        },
        "UTC");
    const CLI::Validator clockJump(
        [](std::string& text) {
            return snip::ParseClockJump(text) ? std::string()
                                              : "expected AT:BY, a game second and a duration (30:+1d, 90:-3600)";
        },
        "AT:BY");
    cli.add_option("--clock-start", clockStart, "The wall clock's UTC time at game second 0 (2027-01-01T10:00:00Z)")
        ->check(utcTime);
    // One value per flag, so a following argument is not swallowed as another jump, while TakeAll
    // keeps each repeat: "--clock-jump 30:+1d --clock-jump 90:-3600" leaves two entries in order.
    cli.add_option("--clock-jump", clockJumps,
                   "Move the wall clock by BY (seconds, or +1d, -2h30m) at unscaled game second AT; repeatable")
        ->check(clockJump)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);

    try {
        cli.parse(argc, argv);
        // An empty string means the flag was not given. The validators have already accepted these
        // same texts, which is what allows the jumps to be dereferenced without a test; keep the
        // checks if the parsing changes.
        if (!clockStart.empty()) o.clockStart = snip::ParseUtc(clockStart).time;
        for (const std::string& j : clockJumps) o.clockJumps.push_back(*snip::ParseClockJump(j));
    } catch (const CLI::CallForHelp&) {
        result.exitNow = true;
        result.status = 0;
        result.message = cli.help();
    } catch (const CLI::CallForVersion&) {
        result.exitNow = true;
        result.status = 0;
        result.message = versionLine + "\n";
    } catch (const CLI::ParseError& e) {
        result.exitNow = true;
        result.status = 2;
        std::string what = e.what();
        // CLI11's text may span lines; joining them keeps the message to one line.
        for (char& c : what)
            if (c == '\n') c = ' ';
        result.message = "snipwell: " + what + " (see --help)\n";
    }
    return result;
}

}  // namespace snipwell::app
