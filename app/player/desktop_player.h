#pragma once
// The desktop player: a session (app/session.h) in an SDL window, drawn with OpenGL every frame,
// the mouse or touch as the finger, sound through SDL audio. It steps the same frame as the
// headless runner, with the real frame time (or a fixed 1/60 s when it is taking a screenshot,
// so pictures are the same on every run).

#include <functional>

#include "app/game_hooks.h"
#include "app/runner_options.h"

namespace snipwell::player {

/// Plays until the window closes; returns the process status (1 when no window could be opened).
/// `finished`, when given, is asked after every frame and ends the run by answering true.
int RunDesktop(const app::RunnerOptions& options, const app::GameHooks& hooks,
               const std::function<bool(snip::World&)>& finished = {});

}  // namespace snipwell::player
