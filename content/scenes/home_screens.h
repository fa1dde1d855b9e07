#pragma once
// The salon's screens around a level: the home screen (request bubble, play, special client,
// decoration, tools, settings and training buttons), the level-complete screen (verdict, coins,
// the swinging multiplier arrow, the claims, the tool meter) and the game-over screen.

#include "engine/core/world.h"

namespace snipwell {
class GameManager;
}

namespace snipwell::content {

/// Builds the three screens into the current scene and connects the home screen's canvas to `gm`.
void BuildHomeScreens(snip::World& world, GameManager& gm);

}  // namespace snipwell::content
