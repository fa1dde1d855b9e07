#include "content/tools/hold_ring.h"

#include <algorithm>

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
    float x = p.x, y = p.y + kLift;
    if (y > kHighest) {
        // Beside the tip, toward the middle of the screen.
        const float half = static_cast<float>(cam->pixelWidth()) * 0.5f;
        x = p.x < half ? p.x + kLift : p.x - kLift;
        y = std::min(p.y, kHighest);
    }
    rect->SetPosition({x, y, 0.0f});
}

}  // namespace snipwell::content
