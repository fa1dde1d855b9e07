#pragma once
// The salon rating's screens: the rating panel at the top left (the star row, the XP bar and its
// count, the floating "+N XP" of a gain), the new-star celebration and the apron offer. They join
// the UI manager, through which the level flow and the panel reach them; the panel and the offer
// install themselves on the world's services (ISalonRating, IAprons) as they are created.

#include "engine/core/world.h"

namespace snipwell {
class GameManager;
class UIManager;
}  // namespace snipwell

namespace snipwell::content {

/// Builds the three screens into the current scene, joins them to `ui` and gives `gm` the apron
/// asset the offer loads.
void BuildRatingScreens(snip::World& world, UIManager& ui, GameManager& gm);

}  // namespace snipwell::content
