#pragma once
// The headless runner: a session (app/session.h) at a fixed step, fed by a script or the bot,
// with an optional state dump at the end. Same flags, same output.

#include <functional>

#include "app/game_hooks.h"
#include "app/runner_options.h"
#include "app/session.h"

namespace snipwell::app {

/// Runs the game headless; returns the process status (0, or 2 for unusable input). `finished`,
/// when given, is asked after every frame and ends the run early by answering true.
int RunHeadless(const RunnerOptions& options, const GameHooks& hooks,
                const std::function<bool(snip::World&)>& finished = {});

/// The state dump of a world: scene, frame, time and the wall clock, then what the game adds.
nlohmann::ordered_json DescribeWorld(snip::World& world, const GameHooks& hooks);

}  // namespace snipwell::app
