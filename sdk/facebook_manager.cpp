/*
 * Awake leaves by one of three ways: it removes the manager, activates a service that is already
 * up, or starts initialisation and leaves activation to the callback.
 */
#include "sdk/facebook_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/analytics_facebook.h"

namespace Qorvel {

void FacebookManager::Awake() {
    settings = QorvelSDKSettings::Load();
    snip::World* world = gameObject()->world();
    if (!settings->Facebook) {
        world->Destroy(this);
        return;
    }
    snip::FacebookService& facebook = world->GetSystem<snip::FacebookService>();
    // A second manager in the same world therefore neither initialises the service again nor
    // passes it new callbacks.
    if (facebook.IsInitialized()) {
        facebook.ActivateApp();
        return;
    }
    // The service owns both callbacks and outlives every object, so they hold only it and the world.
    facebook.Init(
        snip::FacebookConfig{settings->facebookAppId, settings->facebookClientId},
        [&facebook] {
            // The callback receives no result, so the service itself is asked.
            if (facebook.IsInitialized())
                facebook.ActivateApp();
            else
                snip::Log::Info("Failed to Initialize the Facebook SDK");
        },
        [world](bool isGameShown) { world->SetTimeScale(isGameShown ? 1.0f : 0.0f); });
}

}  // namespace Qorvel
