#include "content/tools/hold_ring.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace snipwell::content {

void HoldRing::LateUpdate() {
    const snip::Transform* tool = follow.Get();
    snip::RectTransform* rect = ring.Get();
    snip::World* w = gameObject()->world();
    const snip::Camera* cam = w ? snip::Camera::main(*w) : nullptr;
    if (!tool || !rect || !cam) return;
    const snip::Vector3 p = cam->WorldToScreenPoint(tool->position());
    // Behind the camera there is no place to show it beside.
    if (p.z <= 0.0f) return;
    rect->SetPosition({p.x, p.y + kLift, 0.0f});
}

}  // namespace snipwell::content
