#pragma once
// Command line of the snipwell executable: the desktop player by default, the headless runner
// with --headless. Parsing never exits the process itself; main decides (status 2 on bad input).

#include <optional>
#include <string>
#include <vector>

#include "engine/core/wall_clock.h"

namespace snipwell::app {

struct RunnerOptions {
    bool headless = false;
    std::string dataDir;           // empty: the platform's data folder
    std::string contentDir;        // empty: $SNIPWELL_CONTENT_DIR, the installed data, the source tree
    uint32_t seed = 1;
    double dt = 1.0 / 60.0;        // fixed step of a headless run
    std::optional<double> seconds;  // run length in game seconds
    std::optional<long long> frames;
    int startScene = 0;
    std::string scriptFile;
    bool bot = false;
    std::string botSkill = "perfect";
    std::string botConsent = "accept";  // how the bot passes the consent screens
    bool botNoTraining = false;         // the bot never opens the training centre
    std::string dumpState;
    std::string logFile;
    std::string screenshot;        // desktop: PNG of the last frame (with --frames)
    std::string remoteTemplate;    // remote-configuration template file for the stand-in
    int windowWidth = 720;
    int windowHeight = 1280;
    std::optional<int> levels;     // stop once this many levels have been finished
    bool progress = false;         // print a line per finished level
    bool quiet = false;
    std::optional<snip::UtcTime> clockStart;  // --clock-start: the wall clock's UTC at game second 0
    std::vector<snip::ClockJump> clockJumps;   // --clock-jump AT:BY, each once
};

struct ParseResult {
    RunnerOptions options;
    bool exitNow = false;  // --help or --version: print `message` and exit with `status`
    int status = 0;
    std::string message;
};

/// Parses argv; a bad flag or value gives exitNow with status 2 and a one-line message.
ParseResult ParseRunnerOptions(int argc, const char* const* argv);

}  // namespace snipwell::app
