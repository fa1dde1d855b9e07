#include "engine/ui/world_anchor.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace snip {

void WorldAnchor::OnEnable() {
    if (World* w = gameObject()->world()) w->GetSystem<EventSystem>().RegisterAnchor(this);
    Place();
}

void WorldAnchor::Place() {
    visible = false;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    auto* parentRect = rt ? dynamic_cast<RectTransform*>(rt->parent()) : nullptr;
    if (!parentRect) {
        if (!warned)
            Log::Warning("WorldAnchor on '" + gameObject()->name +
                         "' needs a RectTransform whose parent is a rect under a canvas; it stays hidden");
        warned = true;
        return;
    }
    Transform* followed = target.Get();
    Camera* cam = camera.Get();
    if (!cam)
        if (World* w = gameObject()->world()) cam = Camera::main(*w);
    if (!followed || !cam) return;

    projected = cam->WorldToScreenPoint(followed->position() + worldOffset);
    // Nearer than the near plane the object itself is not drawn, and behind the camera the
    // projection mirrors the point onto the screen: both count as out of sight.
    if (!std::isfinite(projected.x) || !std::isfinite(projected.y) || !(projected.z >= cam->nearClipPlane())) return;
    Vector2 local;
    if (!parentRect->ScreenPointToLocalPoint(Vector2(projected) + screenOffset, local)) return;
    // Writing an unchanged position would still mark every transform's cached pose stale.
    const Vector3 lp = rt->localPosition();
    if (lp.x != local.x || lp.y != local.y) rt->SetLocalPosition({local.x, local.y, lp.z});
    const Rect screen{0, 0, static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight())};
    visible = rt->ScreenRect().Overlaps(screen);
}

}  // namespace snip
