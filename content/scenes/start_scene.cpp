/*
 * Fills the start scene and supplies the plain camera that other all-UI scenes share. The SDK's
 * objects are built first, because the consent listener is parented to them and the consent
 * manager takes their starter. The intro that comes with the SDK is then dressed with the game's
 * colours and labels, skipping whatever pieces it lacks.
 */
#include "content/scenes/scenes.h"

#include "consent/cmp.h"
#include "consent/cmp_listener.h"
#include "consent/region_identifier.h"
#include "content/ui_factory.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "sdk/intro_animation_controller.h"
#include "sdk/qorvel_sdk_builder.h"

namespace snipwell::content {

snip::GameObject* MakeBackdropCamera(snip::World& world, snip::Color colour) {
    snip::GameObject* g = world.CreateGameObject("Main Camera");
    g->tag = "MainCamera";
    auto* cam = g->AddComponent<snip::Camera>();
    cam->clearFlags = snip::CameraClearFlags::SolidColor;
    cam->backgroundColor = colour;
    // An empty mask selects no layer, so the camera draws no scene object and only clears to the
    // colour.
    cam->cullingMask = 0;
    return g;
}

void BuildStartScene(snip::World& world, snip::Scene& scene) {
    MakeBackdropCamera(world, {0.12f, 0.10f, 0.16f, 1.0f});
    // The consent manager decides when the SDK starter runs.
    Qorvel::QorvelSDKOptions options;
    // Left enabled, the starter would not wait for the consent manager, which receives it below as
    // SDKStarter.
    options.enableStarter = false;
    Qorvel::QorvelSDKObjects sdk = Qorvel::BuildQorvelSDK(world, scene, options);
    snip::GameObject* listener = world.CreateGameObject("CMPListener", sdk.qorvelSDK->transform());
    listener->AddComponent<Qorvel::CMP::CMPListener>();
    snip::GameObject* consent = world.CreateGameObject("CMP");
    auto* cmp = consent->AddComponent<Qorvel::CMP::CMP>();
    cmp->SDKStarter = sdk.starter;
    cmp->regionIdentifier = consent->AddComponent<Qorvel::CMP::RegionIdentifier>();

    // The intro's cards are the tools of the trade, each in its own colour with its name on it.
    const snip::Color cardColours[] = {{0.96f, 0.42f, 0.45f, 1}, {0.36f, 0.62f, 0.93f, 1}, {0.42f, 0.80f, 0.55f, 1},
                                       {1.0f, 0.75f, 0.30f, 1},  {0.66f, 0.48f, 0.90f, 1}};
    const char* cardNames[] = {"Comb", "Scissors", "Razor", "Dryer", "Brush"};
    if (Qorvel::IntroAnimationController* intro = sdk.introController.Get()) {
        for (size_t i = 0; i < intro->cards.size(); ++i) {
            snip::Image* card = intro->cards[i].Get();
            if (!card) continue;
            // Colours and names repeat after five, so a sixth card (index 5) is a red Comb again.
            // The 5 must match the length of both arrays.
            card->color = cardColours[i % 5];
            MakeLabel(world, card->transform(), "Name", UiPlace::Fill(10), cardNames[i % 5], 72, snip::Color::White());
        }
        if (snip::Image* logo = intro->logo.Get()) {
            logo->color = palette::kPanel;
            MakeLabel(world, logo->transform(), "Title", UiPlace::Fill(10), "<b>Snipwell</b>", 130, palette::kAccentDark);
        }
        if (snip::Image* studio = intro->studioLogo.Get()) {
            // Moves the studio logo 700 units below its parent's origin.
            studio->transform()->SetLocalPosition({0, -700, 0});
            MakeLabel(world, studio->transform(), "Studio", UiPlace::Fill(), "for every barber", 44, palette::kAccentDark);
        }
    }
}

}  // namespace snipwell::content
