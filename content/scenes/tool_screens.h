#pragma once
// The tools screen (a row of variant cards per tool set, behind the home screen's Tools button)
// and the offer of a tool that the level-complete meter opens, with the feature that puts both on
// the world's services.

#include "engine/core/world.h"

namespace snipwell {
class UIManager;
}

namespace snipwell::content {

/// Builds both screens into the current scene from the build's tool catalogue and joins them to
/// the UI manager.
void BuildToolScreens(snip::World& world, UIManager& ui);

}  // namespace snipwell::content
