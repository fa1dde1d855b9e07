#pragma once
// The salon's gameplay HUD and its UI manager: the mood bars, hints, the rotate slider, the
// trimmer size picker, the Next, skip and tap-to-continue buttons, the target-style prompt with
// the after camera's picture, emoji, confetti, the client's speech bubbles, the balance and the
// no-ad notice, laid out for the 1080 x 1920 screen.

#include "engine/core/world.h"

namespace snipwell {
class GameManager;
class UIManager;
}  // namespace snipwell

namespace snipwell::content {

/// Builds both screens; the UI manager joins `managers` (the task sequence's object) and the game
/// manager takes the HUD's spa panel. Needs the game manager's pivot, main camera and after camera.
UIManager* BuildGameplayHud(snip::World& world, snip::GameObject& managers, GameManager& gm);

}  // namespace snipwell::content
