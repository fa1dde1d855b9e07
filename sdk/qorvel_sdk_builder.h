#pragma once
// The SDK's part of the first scene, as its scene data would hold it: the SDK object (inactive
// until the intro ends) with the play-time tracker, the ad orchestrator, its three segment
// instances and the service managers; the intro with its cards and logos; and the SDK starter.

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/world.h"

namespace Qorvel {

class AdvertisementManager;
class IntroAnimationController;
class PlaytimeCalculator;
class SDKStarter;

/// The intro's designer values.
struct IntroDesign {
    /// One card per sprite name, in the order they fly in.
    std::vector<std::string> cardSprites = {"IntroCardComb", "IntroCardScissors", "IntroCardRazor",
                                            "IntroCardDryer", "IntroCardBrush"};
    std::string logoSprite = "SnipwellLogo";
    float cardMoveDuration = 0.4f;
    float cardMoveDelay = 0.3f;
    float logoAppearenceDuration = 1.0f;
};

struct QorvelSDKOptions {
    IntroDesign intro;
    /// The Adjust environment of this build.
    std::string adjustEnvironment = "sandbox";
    /// Enables the starter at once, as the consent step does when the build has no consent token.
    /// False leaves it disabled for a consent manager to enable.
    bool enableStarter = true;
};

/// What the builder made; the handles stay valid while the objects live.
struct QorvelSDKObjects {
    snip::Handle<snip::GameObject> qorvelSDK;
    snip::Handle<snip::GameObject> intro;
    snip::Handle<SDKStarter> starter;
    snip::Handle<IntroAnimationController> introController;
    snip::Handle<AdvertisementManager> advertisementManager;
    snip::Handle<PlaytimeCalculator> playtimeCalculator;
};

/// Builds the SDK objects into `scene` (which becomes the active scene while it runs), with
/// Awake held back until everything is set, as a scene load does.
QorvelSDKObjects BuildQorvelSDK(snip::World& world, snip::Scene& scene, const QorvelSDKOptions& options = {});

}  // namespace Qorvel
