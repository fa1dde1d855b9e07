#pragma once
// The whole game as the runners see it: the designer's data, the four scenes by build index, and
// what the runners print and dump about a running game.

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/world.h"

namespace snipwell::content {

/// Registers the game's data, sprites, SDK settings and scenes in a new world. Throws
/// ContentError (naming the file and the field) when the designer's data cannot be used.
void InstallGame(snip::World& world);

/// The game's state for a state dump: level index, balance, client and task, shown canvases.
nlohmann::ordered_json DescribeGame(snip::World& world);

/// A one-line summary for progress output.
std::string ProgressLine(snip::World& world);

/// The start-up moment this frame shows, for measuring the start: "intro" while the SDK's intro
/// is shown, "salon" once the barber scene has a button a player can press (shown, interactable
/// and on top at its centre), else "".
std::string StartMoment(snip::World& world);

}  // namespace snipwell::content
