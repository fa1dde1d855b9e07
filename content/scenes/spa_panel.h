#pragma once
// The spa task's panel and machine in the barber scene: a gauge whose needle travels 0..700 units
// right from the gauge's left end, with the green and red bars filling from its right end, on a
// canvas of its own; and the steamer beside the chair that the panel shows while it runs. The
// panel starts hidden; the game manager shows it for a spa task.

#include "engine/core/world.h"

namespace snipwell {
class GameManager;
}

namespace snipwell::content {

/// Builds the panel and the machine and makes the panel the game manager's spaController (and
/// the gameplay screen's SpaController when the scene has one).
void BuildSpaPanel(snip::World& world, GameManager& manager);

}  // namespace snipwell::content
