#pragma once
// What the runner needs from the game: how to install it into a world, and how to describe and
// play it. Both the desktop player and the headless runner drive the game only through these.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "engine/core/world.h"

namespace snipwell::app {

struct GameHooks {
    /// Registers the scenes, resources and data of the game in a new world.
    std::function<void(snip::World&)> install;
    /// State for --dump-state (scene and frame are added by the runner).
    std::function<nlohmann::ordered_json(snip::World&)> describe;
    /// One short progress line (printed once a game second with --progress).
    std::function<std::string(snip::World&)> progressLine;
    /// Called before every frame while the bot plays; pushes its input into the world's queue.
    std::function<void(snip::World&)> botStep;
    /// Lines the bot wants printed (a finished level, ...); drained after every frame.
    std::function<std::vector<std::string>(snip::World&)> drainReports;
    /// The start-up moment a frame shows ("intro", "salon" or ""), for --start-report.
    std::function<std::string(snip::World&)> startMoment;
};

}  // namespace snipwell::app
