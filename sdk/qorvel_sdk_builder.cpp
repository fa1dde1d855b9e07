/*
 * Builds the SDK's object tree in the given scene: the SDK object with its tracker and managers,
 * the intro with its pictures, and the starter that refers to both. The SDK object and the intro
 * are left inactive, and the starter receives pointers to them. Components are wired through plain
 * fields while the build is open, and the caller gets pointers to the main pieces.
 */
#include "sdk/qorvel_sdk_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "sdk/adjust_manager.h"
#include "sdk/advertisement_manager.h"
#include "sdk/applovin_manager.h"
#include "sdk/facebook_manager.h"
#include "sdk/firebase_manager.h"
#include "sdk/game_analytics_manager.h"
#include "sdk/intro_animation_controller.h"
#include "sdk/playtime_calculator.h"
#include "sdk/sdk_starter.h"

namespace Qorvel {
namespace {

// A centred picture of the intro, `w` x `h` logical pixels.
snip::Image* MakeImage(snip::World& world, const std::string& name, const std::string& sprite,
                       snip::Transform* parent, float w, float h) {
    // Created with a RectTransform from the outset, which is what makes the static_cast on the
    // next line valid.
    snip::GameObject* object = world.CreateGameObjectWith<snip::RectTransform>(name, parent);
    auto* rt = static_cast<snip::RectTransform*>(object->transform());
    rt->SetSizeDelta({w, h});
    auto* image = object->AddComponent<snip::Image>();
    // An empty name skips the registry and leaves the image's sprite as it was constructed.
    if (!sprite.empty()) image->sprite = snip::SpriteRegistry::Get(sprite);
    image->raycastTarget = false;
    return image;
}

}  // namespace

QorvelSDKObjects BuildQorvelSDK(snip::World& world, snip::Scene& scene, const QorvelSDKOptions& options) {
    // Kept so that the caller's active scene can be put back. An early return added below would
    // also have to call EndBuild and restore this scene.
    snip::Scene& previous = world.ActiveScene();
    world.SetActiveScene(scene);
    world.BeginBuild();
    QorvelSDKObjects made;

    // The SDK object: everything that lives for the whole process once the intro is over.
    snip::GameObject* sdk = world.CreateGameObject("QorvelSDK");
    made.playtimeCalculator = sdk->AddComponent<PlaytimeCalculator>();
    snip::GameObject* adsObject = world.CreateGameObject("AdvertisementManager", sdk->transform());
    auto* ads = adsObject->AddComponent<AdvertisementManager>();
    // Needs one name for each of the kSegments instances, in index order, because the loop indexes
    // this array without a check. Index 1, for instance, makes "ApplovinManager Medium" with
    // instanceIndex 1, the index the segmentation logs call medium.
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
    // The managers hang below this object, so this one switch holds them back together with the
    // tracker.
    sdk->SetActive(false);

    // The intro: inactive until the starter shows it, so it plays once.
    snip::GameObject* intro = world.CreateGameObjectWith<snip::RectTransform>("Intro");
    intro->AddComponent<snip::Canvas>()->sortingOrder = 100;
    auto* controller = intro->AddComponent<IntroAnimationController>();
    controller->cardMoveDuration = options.intro.cardMoveDuration;
    controller->cardMoveDelay = options.intro.cardMoveDelay;
    controller->logoAppearenceDuration = options.intro.logoAppearenceDuration;
    // The vector's order is the order in which the cards fly in. Names count from 1, so sprite 0
    // belongs to "Card 1"; an empty list leaves the intro without cards.
    for (size_t i = 0; i < options.intro.cardSprites.size(); ++i)
        controller->cards.emplace_back(MakeImage(world, "Card " + std::to_string(i + 1),
                                                 options.intro.cardSprites[i], intro->transform(), 640, 200));
    controller->logo = MakeImage(world, "Logo", options.intro.logoSprite, intro->transform(), 760, 320);
    snip::Image* studio = MakeImage(world, "StudioLogo", "", intro->transform(), 420, 120);
    // Zero alpha keeps the studio logo unseen until something raises it, and the rest of the tint
    // is untouched.
    studio->color.a = 0.0f;
    controller->studioLogo = studio;
    // The controller plays from OnEnable, so its pictures and timings must be in place before the
    // object is next activated.
    intro->SetActive(false);

    snip::GameObject* starterObject = world.CreateGameObject("SDKStarter");
    auto* starter = starterObject->AddComponent<SDKStarter>();
    starter->qorvelSDK = sdk;
    starter->intro = intro;
    // Set after both pointers are filled in. With the starter disabled, the caller can still reach
    // both objects through the returned struct.
    starter->SetEnabled(options.enableStarter);

    made.qorvelSDK = sdk;
    made.intro = intro;
    made.starter = starter;
    made.introController = controller;
    made.advertisementManager = ads;
    // Closes the build while the target scene is still active, undoing the opening steps in
    // reverse order.
    world.EndBuild();
    world.SetActiveScene(previous);
    return made;
}

}  // namespace Qorvel
