// The bot's reading of a hair or beard colour: the hair still to do is every vertex not yet in
// the paint's colour.
#include "content/bot_parts.h"
#include "engine/core/game_object.h"
#include "game/client.h"
#include "grooming/hair_color.h"

namespace snipwell::content::bot {

std::vector<PaintedHair> ColourHair(Client& client) {
    std::vector<PaintedHair> hair;
    for (HairColor* c : client.gameObject()->GetComponentsInChildren<HairColor>()) {
        if (!c->isActiveAndEnabled() || c->IsAfterHair || c->IsJustColor || !c->IsToolSet) continue;
        PaintedHair h;
        h.holder = c->mT.Get();
        h.mesh = &c->hairMesh;
        h.vert = &c->vert;
        h.colours = &c->vColors;
        h.doneRed = c->paintColor.r;
        // Every look at a spot paints it.
        h.spotFrames = c->PaintVerticesLoops + 1;
        hair.push_back(h);
    }
    return hair;
}

}  // namespace snipwell::content::bot
