#include "game/splash_screen.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace snipwell {

void SplashScreen::Awake() {
    Instance = this;
    StartLoading();
}

void SplashScreen::StartGame() { StartLoading(); }
void SplashScreen::LoadGameScene() { StartLoading(); }

void SplashScreen::StartLoading() {
    if (!gameObject()->activeInHierarchy()) return;
    StartRoutine(IeLoadScene());
}

snip::Routine SplashScreen::IeLoadScene() {
    snip::SceneManager* scenes = snip::SceneManager::Current();
    if (!scenes) co_return;
    // The game scene is entered once: a start after it was entered asks for nothing, and a start
    // while it loads follows the same load (the scene manager also hands back a load under way).
    if (asyncLoad.isDone()) co_return;
    if (!asyncLoad.IsValid()) asyncLoad = scenes->LoadSceneAsync(kGameScene);
    asyncLoad.SetAllowSceneActivation(true);
    snip::AsyncOperation op = asyncLoad;
    while (op.IsValid() && !op.isDone()) {
        snip::Image* bar = progress.Get();
        if (bar) {
            // A new tween every frame, each easing from where the bar is toward the load.
            snip::Handle<snip::Image> h(bar);
            snip::Tweens::Float(
                bar, [h] { return h ? h->fillAmount() : 0.0f; },
                [h](float v) {
                    if (h) h->SetFillAmount(v);
                },
                op.progress() + 0.1f, 2.0f);
            if (snip::Text* label = tPro.Get())
                label->text = std::to_string(std::lround(bar->fillAmount() * 100.0f)) + "%";
            if (bar->fillAmount() >= 0.99f) op.SetAllowSceneActivation(true);
        }
        co_await snip::NextFrame();
    }
}

}  // namespace snipwell
