#pragma once
// The game as every backend plays it: its hooks, with the bot and the watches that print a line
// per finished level and per tool action behind them, and the end of a run that asks for a
// number of levels.

#include <memory>

#include "app/game_hooks.h"
#include "app/runner_options.h"
#include "app/session.h"
#include "content/bot.h"

namespace snipwell::app {

struct Play {
    std::shared_ptr<content::Bot> bot;
    std::shared_ptr<content::LevelWatch> watch;
    std::shared_ptr<content::ToolWatch> toolWatch;
    GameHooks hooks;
    /// True once --levels levels are finished; empty without --levels.
    Session::Finished finished;
};

/// The hooks for a run with these options. Throws content::ContentError for unusable game data.
Play MakePlay(const RunnerOptions& options);

}  // namespace snipwell::app
