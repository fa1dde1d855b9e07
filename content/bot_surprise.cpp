// The bot's surprise level: a few seconds of free trimming over the surprise hair, then the spray
// button, a colour from the panel (one further on each surprise level), and spraying until the
// finish button shows.
#include <string>

#include "content/bot.h"
#include "content/bot_parts.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "game/client.h"
#include "grooming/hair_cut.h"
#include "grooming/tool.h"

namespace snipwell::content {

bool bot::SurpriseHairBounds(Client& client, snip::Bounds& out) {
    for (HairCut* cut : client.gameObject()->GetComponentsInChildren<HairCut>()) {
        if (!cut->IsJustHairCut || !cut->isActiveAndEnabled()) continue;
        snip::Renderer* r = cut->meshF.Get();
        if (!r) r = cut->gameObject()->GetComponent<snip::Renderer>();
        if (!r) continue;
        out = r->bounds();
        return true;
    }
    return false;
}

bool Bot::SurpriseTurn(snip::World& world, Tool* tool, double now) {
    // Seconds of trimming before the spray: the rest of the five seconds the finish button
    // waits for is sprayed.
    constexpr double kTrimSeconds = 3.0;
    // A panel that has not opened by then is asked for again.
    constexpr double kPanelPatience = 1.5;
    constexpr double kPanelOpen = 0.4;
    switch (surpriseStage) {
        case 0:
            if (fingerDown && tool && tool->IsCanCut) surpriseWork += now - lastFrame;
            if (surpriseWork < kTrimSeconds) return false;
            surpriseStage = 1;
            [[fallthrough]];
        case 1:
            if (fingerDown) {
                Lift(world);
                return true;
            }
            if (TapNamed(world, "SprayBtn")) {
                surpriseStage = 2;
                surpriseStageAt = now;
            }
            return true;
        case 2: {
            if (fingerDown) {
                Lift(world);
                return true;
            }
            // The panel opens over 0.3 s; a player waits for it.
            if (now - surpriseStageAt < kPanelOpen) return true;
            // A colour other than the level's first, one further on each surprise level.
            const std::string pick = "ColorPick" + std::to_string(1 + surprisesPlayed % 4);
            if (TapNamed(world, pick)) {
                surpriseStage = 3;
            } else if (now - surpriseStageAt > kPanelPatience) {
                surpriseStage = 1;
            }
            return true;
        }
        default: {
            // The finish button is up: the work is done, the finger stays off for the tap.
            for (snip::Button* b : world.FindObjectsOfType<snip::Button>())
                if (b->gameObject()->name == "FinishBtn") {
                    Lift(world);
                    return true;
                }
            return false;
        }
    }
}

}  // namespace snipwell::content
