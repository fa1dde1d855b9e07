/*
 * Reads the SDK settings as the object wakes and either starts the Adjust service with the token
 * and environment or removes itself.
 */
#include "sdk/adjust_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/analytics_adjust.h"

namespace Qorvel {

void AdjustManager::Awake() {
    settings = QorvelSDKSettings::Load();
    snip::World* world = gameObject()->world();
    if (settings->adjustToken.empty()) {
        snip::Log::Info("Adjust: no app token in the SDK settings; attribution stays off");
        // Removes this component only, not its game object.
        world->Destroy(this);
        return;
    }
    world->GetSystem<snip::AdjustService>().Start(snip::AdjustConfig{settings->adjustToken, environment});
}

}  // namespace Qorvel
