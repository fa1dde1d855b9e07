#pragma once
// Builders of the game's four scenes by build index: 0 start (the publisher's intro and SDK
// start-up), 1 splash (loads the game), 2 barber salon, 3 training centre. Each fills the scene it
// is given as its saved scene data would, with Awake held back until it is complete.

#include "engine/core/world.h"

namespace snipwell::content {

void BuildStartScene(snip::World& world, snip::Scene& scene);
void BuildSplashScene(snip::World& world, snip::Scene& scene);
void BuildBarberScene(snip::World& world, snip::Scene& scene);
void BuildTrainingScene(snip::World& world, snip::Scene& scene);

/// A camera that only clears the screen to `colour` (for scenes that are all UI).
snip::GameObject* MakeBackdropCamera(snip::World& world, snip::Color colour);

}  // namespace snipwell::content
