#pragma once
// The game in a web page: the session of app/session.h driven by the browser's frame callback,
// drawn by the desktop's renderer on a WebGL2 canvas, with the page's input and Web Audio.

#include <functional>

#include "app/game_hooks.h"
#include "app/runner_options.h"
#include "engine/core/world.h"

namespace snipwell::web {

/// How the page steps the game, from its address (see docs/PLAYING.md).
struct PageOptions {
    /// Frames played per browser frame; only the last is drawn (tests fast-forward with it).
    int speed = 1;
};

/// Starts the session and hands its frames to the browser; returns at once (0), or 1 or 2 when
/// the game cannot start. The run goes on in the page's frame callbacks until it ends.
int RunWeb(const app::RunnerOptions& options, const PageOptions& page, const app::GameHooks& hooks,
           const std::function<bool(snip::World&)>& finished);

}  // namespace snipwell::web
