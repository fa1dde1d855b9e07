// The bot's reading of a haircut or a beard cut: the hair to cut (still to do while its alpha is
// 0.1 or more) and the after-hair under it, the style that must stay.
#include <algorithm>

#include "content/bot_parts.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "game/client.h"
#include "grooming/hair_cut.h"

namespace snipwell::content::bot {

std::vector<PaintedHair> CutHair(Client& client) {
    std::vector<PaintedHair> hair;
    for (HairCut* c : client.gameObject()->GetComponentsInChildren<HairCut>()) {
        if (!c->isActiveAndEnabled() || c->IsAfterHair || c->IsJustHairCut || !c->IsToolSet) continue;
        // The hair looks at one slice of its vertices a frame, so a spot is looked at once per
        // sweep of all slices, and a cut needs as many looks as its alpha takes passes to fall
        // below 0.1.
        int looks = 0;
        for (float a = c->StartColor.a; a >= 0.1f && looks < 20; a -= std::max(c->mi, 0.01f)) ++looks;
        PaintedHair h;
        h.holder = c->mT.Get();
        h.mesh = &c->hairMesh;
        h.vert = &c->vert;
        h.colours = &c->vColors;
        h.byAlpha = true;
        h.spotFrames = (c->PaintVerticesLoops + 1) * std::max(looks, 1);
        hair.push_back(h);
    }
    return hair;
}

bool AfterHairBounds(Client& client, snip::Bounds& out) {
    bool any = false;
    for (HairCut* cut : client.gameObject()->GetComponentsInChildren<HairCut>()) {
        if (!cut->IsAfterHair || !cut->isActiveAndEnabled()) continue;
        snip::Renderer* r = cut->meshF.Get();
        if (!r) r = cut->gameObject()->GetComponent<snip::Renderer>();
        if (!r) continue;
        if (!any)
            out = r->bounds();
        else
            out.Encapsulate(r->bounds());
        any = true;
    }
    return any;
}

}  // namespace snipwell::content::bot
