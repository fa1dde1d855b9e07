// The bot's spa: the panel's needle is driven up by a held finger and falls when it lifts; the
// finger holds and lets go to keep it in the green band.
#include "content/bot.h"
#include "content/bot_parts.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"
#include "grooming/spa_tool_controller.h"

namespace snipwell::content {

bool SpaHold(float needle, float lo, float hi, int heldFrames) {
    // Aim a little below the middle of the band: the held needle overshoots, the lifted one drops fast.
    const float target = lo + (hi - lo) * 0.45f;
    if (heldFrames == 0) return needle - 15.0f <= target;
    const float nextStep = 1.0f + 0.5f * static_cast<float>(heldFrames + 1);
    return needle + nextStep < hi - (hi - lo) * 0.2f;
}

void Bot::PulseSpa(snip::World& world, double) {
    using bot::kScreenH;
    using bot::kScreenW;
    // Until the panel is up (the target-style prompt of a level's first task covers the screen)
    // there is nothing to steam, and a finger held on the prompt would keep its OK button from
    // being tapped.
    // The panel the salon holds, looked at every frame of the task; searched for without one.
    GameManager* gm = GameManager::Instance.Get();
    snip::GameObject* panel = gm ? gm->spaController.Get() : nullptr;
    SpaToolController* spa =
        panel ? panel->GetComponent<SpaToolController>() : world.FindObjectOfType<SpaToolController>();
    if (!spa || !spa->isActiveAndEnabled()) {
        Lift(world);
        return;
    }
    if (work != Work::Spa) {
        Lift(world);
        work = Work::Spa;
        spaFrame = 0;
        // Anywhere off the buttons does: the panel reads the finger, not where it is.
        spaAt = {kScreenW * 0.5f, kScreenH * 0.45f};
        for (int i = 0; i < 12 && bot::OverUi(world, spaAt); ++i)
            spaAt.y = kScreenH * (0.3f + 0.05f * static_cast<float>(i));
        return;
    }
    // The needle and its band as the panel shows them; without them the finger pulses blind.
    snip::RectTransform* needle = spa->Arrow.Get();
    bool hold;
    if (needle && spa->GreenBar && spa->RedBar) {
        const float lo = (1.0f - spa->GreenBar->fillAmount()) * 700.0f;
        const float hi = (1.0f - spa->RedBar->fillAmount()) * 700.0f;
        hold = SpaHold(needle->anchoredPosition().x, lo, hi, fingerDown ? spaFrame : 0);
    } else {
        hold = spaFrame % 44 < 36;
    }
    spaFrame = fingerDown ? spaFrame + 1 : 0;
    if (hold && !fingerDown) {
        Press(world, spaAt);
        spaFrame = 1;
    } else if (!hold && fingerDown) {
        Lift(world);
        spaFrame = 0;
    }
    work = Work::Spa;
}

}  // namespace snipwell::content
