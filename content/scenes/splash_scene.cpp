#include "content/scenes/scenes.h"

#include "content/ui_factory.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/splash_screen.h"
#include "grooming/local_notification_script.h"
#include "monetisation/firebase_remote.h"

namespace snipwell::content {

void BuildSplashScene(snip::World& world, snip::Scene&) {
    MakeBackdropCamera(world, {0.98f, 0.86f, 0.80f, 1.0f});

    // The game's remote loader lives as long as the process, so a fetch that completes after the
    // splash is gone still fills the remote values (it is made once).
    if (!world.FindObjectOfType<FirebaseRemote>(true)) {
        snip::GameObject* remote = world.CreateGameObject("FirebaseRemote");
        remote->AddComponent<FirebaseRemote>();
        world.DontDestroyOnLoad(remote);
    }
    // The reminder follows the application's life, not a scene's: it schedules when the game
    // shuts down, so it must not go with a scene change.
    if (!world.FindObjectOfType<LocalNotificationScript>(true)) {
        snip::GameObject* reminders = world.CreateGameObject("LocalNotifications");
        reminders->AddComponent<LocalNotificationScript>();
        world.DontDestroyOnLoad(reminders);
    }

    snip::Canvas* canvas = MakeCanvas(world, "SplashCanvas");
    snip::Transform* root = canvas->transform();
    MakePanel(world, root, "Backdrop", UiPlace::Fill(), {0.98f, 0.86f, 0.80f, 1.0f});
    MakePanel(world, root, "Badge", UiPlace::At({0.5f, 0.62f}, {520, 520}), palette::kAccent, "shape:circle");
    MakeLabel(world, root, "Scissors", UiPlace::At({0.5f, 0.62f}, {520, 520}), "<size=260>\xE2\x9C\x82</size>", 260,
              snip::Color::White());
    MakeLabel(world, root, "Title", UiPlace::At({0.5f, 0.40f}, {1000, 200}), "<b>Snipwell</b>", 150, palette::kInk);
    MakeLabel(world, root, "Tagline", UiPlace::At({0.5f, 0.33f}, {1000, 100}), "Your salon is opening...", 54,
              palette::kAccentDark);

    snip::Image* bar = MakeBar(world, root, "Progress", UiPlace::At({0.5f, 0.16f}, {760, 64}), {1, 1, 1, 0.8f},
                               palette::kAccent);
    snip::Text* percent = MakeLabel(world, root, "Percent", UiPlace::At({0.5f, 0.11f}, {400, 80}), "0%", 52, palette::kInk);

    snip::GameObject* splash = world.CreateGameObject("SplashScreen");
    auto* screen = splash->AddComponent<SplashScreen>();
    screen->progress = bar;
    screen->tPro = percent;
}

}  // namespace snipwell::content
