#include "sdk/qorvel_sdk_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "sdk/adjust_manager.h"
#include "sdk/advertisement_manager.h"
#include "sdk/applovin_manager.h"
#include "sdk/facebook_manager.h"
#include "sdk/firebase_manager.h"
#include "sdk/game_analytics_manager.h"
#include "sdk/intro_animation_controller.h"
#include "sdk/intro_image.h"
#include "sdk/sdk_starter.h"

namespace Qorvel {
namespace {

IntroImage* MakeImage(snip::World& world, const std::string& name, const std::string& sprite,
                      snip::Transform* parent) {
    snip::GameObject* object = world.CreateGameObject(name, parent);
    auto* image = object->AddComponent<IntroImage>();
    image->sprite = sprite;
    return image;
}

}  // namespace

QorvelSDKObjects BuildQorvelSDK(snip::World& world, snip::Scene& scene, const QorvelSDKOptions& options) {
    snip::Scene& previous = world.ActiveScene();
    world.SetActiveScene(scene);
    world.BeginBuild();
    QorvelSDKObjects made;

    // The SDK object: everything that lives for the whole process once the intro is over.
    snip::GameObject* sdk = world.CreateGameObject("QorvelSDK");
    snip::GameObject* adsObject = world.CreateGameObject("AdvertisementManager", sdk->transform());
    auto* ads = adsObject->AddComponent<AdvertisementManager>();
    const char* segmentNames[] = {"ApplovinManager Default", "ApplovinManager Medium",
                                  "ApplovinManager High"};
    for (int i = 0; i < AdvertisementManager::kSegments; ++i) {
        snip::GameObject* instanceObject = world.CreateGameObject(segmentNames[i], adsObject->transform());
        auto* instance = instanceObject->AddComponent<ApplovinManager>();
        instance->instanceIndex = i;
        instance->advertisementManager = ads;
    }
    world.CreateGameObject("FirebaseManager", sdk->transform())->AddComponent<FirebaseManager>();
    world.CreateGameObject("FacebookManager", sdk->transform())->AddComponent<FacebookManager>();
    world.CreateGameObject("GameAnalyticsManager", sdk->transform())->AddComponent<GameAnalyticsManager>();
    world.CreateGameObject("Adjust", sdk->transform())->AddComponent<AdjustManager>()->environment =
        options.adjustEnvironment;
    sdk->SetActive(false);

    // The intro: inactive until the starter shows it, so it plays once.
    snip::GameObject* intro = world.CreateGameObject("Intro");
    auto* controller = intro->AddComponent<IntroAnimationController>();
    controller->cardMoveDuration = options.intro.cardMoveDuration;
    controller->cardMoveDelay = options.intro.cardMoveDelay;
    controller->logoAppearenceDuration = options.intro.logoAppearenceDuration;
    for (size_t i = 0; i < options.intro.cardSprites.size(); ++i)
        controller->cards.emplace_back(MakeImage(world, "Card " + std::to_string(i + 1),
                                                 options.intro.cardSprites[i], intro->transform()));
    controller->logo = MakeImage(world, "Logo", options.intro.logoSprite, intro->transform());
    IntroImage* studio = MakeImage(world, "StudioLogo", "", intro->transform());
    studio->color.a = 0.0f;
    controller->studioLogo = studio;
    intro->SetActive(false);

    snip::GameObject* starterObject = world.CreateGameObject("SDKStarter");
    auto* starter = starterObject->AddComponent<SDKStarter>();
    starter->qorvelSDK = sdk;
    starter->intro = intro;
    starter->SetEnabled(options.enableStarter);

    made.qorvelSDK = sdk;
    made.intro = intro;
    made.starter = starter;
    made.introController = controller;
    made.advertisementManager = ads;
    world.EndBuild();
    world.SetActiveScene(previous);
    return made;
}

}  // namespace Qorvel
