// The bot's reading of a shampoo: while the bottle lathers, every vertex not yet in the foam's
// colour; once the lather is rubbed in and the water tool rinses, the foam blobs still on the hair.
#include "content/bot_parts.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/client.h"
#include "grooming/hair_shampoo.h"

namespace snipwell::content::bot {

std::vector<PaintedHair> LatherHair(Client& client) {
    std::vector<PaintedHair> hair;
    for (HairShampoo* c : client.gameObject()->GetComponentsInChildren<HairShampoo>()) {
        if (!c->isActiveAndEnabled() || !c->IsToolSet) continue;
        PaintedHair h;
        // The shampoo's vertices are in its own object's space.
        h.holder = c->transform();
        h.mesh = &c->hairMesh;
        h.vert = &c->vert;
        h.colours = &c->vColors;
        h.doneRed = c->currentColor.r;
        h.spotFrames = c->PaintVerticesLoops + 1;
        h.rubbed = c->IsRubDone;
        hair.push_back(h);
    }
    return hair;
}

void AddRinsePending(const snip::Camera& cam, snip::Transform& hair, std::vector<snip::Vector2>& out) {
    for (int k = 0; k < hair.childCount(); ++k) {
        snip::GameObject* blob = hair.GetChild(k)->gameObject();
        if (blob->tag != "SP" || !blob->activeInHierarchy()) continue;
        const snip::Vector3 sp = cam.WorldToScreenPoint(blob->transform()->position());
        if (sp.z > 0) out.push_back({sp.x, sp.y});
    }
}

}  // namespace snipwell::content::bot
