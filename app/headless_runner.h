#pragma once
// The headless runner: the game's scenes at a fixed step, fed by a script or the bot, with an
// optional state dump at the end. Same flags, same output.

#include "app/game_hooks.h"
#include "app/runner_options.h"

#include <functional>

namespace snipwell::app {

/// Sets up the data folder, the log file, the game's data folder and the service settings for
/// a run of either kind.
/// Returns false (with a message on stderr) when something the flags name cannot be used.
bool PrepareRun(const RunnerOptions& options);

/// Sets the world's wall clock from the "clock" section of services.json and the clock flags (a
/// flag's start wins over the file's; the jumps of both apply). With no start given, a headless
/// run starts at the clock's fixed default and the desktop (`desktop`) follows the system clock.
void ConfigureClock(snip::World& world, const RunnerOptions& options, bool desktop);

/// Runs the game headless; returns the process status (0, or 2 for unusable input). `finished`,
/// when given, is asked after every frame and ends the run early by answering true.
int RunHeadless(const RunnerOptions& options, const GameHooks& hooks,
                const std::function<bool(snip::World&)>& finished = {});

/// The state dump of a world: scene, frame, time and the wall clock, then what the game adds.
nlohmann::ordered_json DescribeWorld(snip::World& world, const GameHooks& hooks);

}  // namespace snipwell::app
