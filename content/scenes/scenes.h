#pragma once
// Builders of the game's scenes by build index: 0 start (the publisher's intro and SDK start-up),
// 1 splash (loads the game), 2 barber salon, 3 training centre, and 4 the demonstration of the
// game's own GDPR gate, which no game scene leads to. Each fills the scene it is given as its saved
// scene data would, with Awake held back until it is complete. Also the SDK's rate-us view template.

#include "engine/core/world.h"
#include "engine/scene/prefab.h"

namespace snipwell::content {

void BuildStartScene(snip::World& world, snip::Scene& scene);
void BuildSplashScene(snip::World& world, snip::Scene& scene);
void BuildBarberScene(snip::World& world, snip::Scene& scene);
void BuildTrainingScene(snip::World& world, snip::Scene& scene);
/// The gate demonstration: the GDPR gate's canvas over a stand-in for the game.
void BuildGdprScene(snip::World& world, snip::Scene& scene);

/// Build index of the gate demonstration.
inline constexpr int kGdprSceneIndex = 4;
/// The rate-us view draws over every screen of the game.
inline constexpr int kRateUsViewSortingOrder = 60;
/// The gate's switch pictures (registered sprites, drawn from the content's data/ui folder).
inline constexpr const char* kSwitchOnSprite = "GDPRSwitchOn";
inline constexpr const char* kSwitchOffSprite = "GDPRSwitchOff";
/// The SDK's app icon sprite, the settings' `appIcon`.
inline constexpr const char* kAppIconSprite = "SnipwellAppIcon";

/// The template of the SDK's rate-us view ("QorvelSDK/Views/RateUsView").
snip::Prefab RateUsViewTemplate();

/// A camera that only clears the screen to `colour` (for scenes that are all UI).
snip::GameObject* MakeBackdropCamera(snip::World& world, snip::Color colour);

}  // namespace snipwell::content
