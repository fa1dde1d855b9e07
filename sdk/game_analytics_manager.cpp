/*
 * Start reduces the world to one GameAnalyticsComponent before it hands the keys to the service,
 * and that component's Awake keeps its object alive across scene loads.
 */
#include "sdk/game_analytics_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/services/analytics_gameanalytics.h"

namespace Qorvel {

void GameAnalyticsComponent::Awake() {
    // Only a root object is marked; one with a parent is left as it is.
    if (!transform()->parent()) gameObject()->world()->DontDestroyOnLoad(gameObject());
}

void GameAnalyticsManager::Start() {
    settings = QorvelSDKSettings::Load();
    snip::World* world = gameObject()->world();
    if (!settings->GameAnalytics) {
        world->Destroy(this);
        return;
    }
    std::vector<GameAnalyticsComponent*> existing = world->FindObjectsOfType<GameAnalyticsComponent>(true);
    if (existing.empty()) {
        snip::GameObject* object = world->CreateGameObject(kObjectName);
        object->AddComponent<GameAnalyticsComponent>();
        object->SetActive(true);
    } else {
        // The first object found is kept and renamed. With three found, those at 1 and 2 are
        // destroyed whole, not just their components.
        existing.front()->gameObject()->name = kObjectName;
        // A second SDK object would send every event twice.
        for (size_t i = 1; i < existing.size(); ++i) world->Destroy(existing[i]->gameObject());
    }
    // The Android build initialises at once; the tracking-authorisation prompt is an iOS matter.
    world->GetSystem<snip::GameAnalyticsService>().Initialize(snip::GameAnalyticsKeys{
        settings->gameAnalyticsAndroidGameKey, settings->gameAnalyticsAndroidSecretKey});
}

}  // namespace Qorvel
