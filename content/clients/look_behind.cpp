/*
 * Pushes the aim past the head along the camera's ray and turns the optional board along its own
 * line of sight, skipping directions too short to normalise.
 */
#include "content/clients/look_behind.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace snipwell::content {

void LookBehind::LateUpdate() {
    snip::Transform* h = head.Get();
    snip::Transform* a = aim.Get();
    snip::World* w = gameObject()->world();
    const snip::Camera* cam = w ? snip::Camera::main(*w) : nullptr;
    if (!h || !a || !cam) return;
    const snip::Vector3 eye = cam->transform()->position();
    if (snip::Transform* b = board.Get()) {
        const snip::Vector3 facing = b->position() - eye;
        if (glm::length(facing) > 1e-4f) b->SetRotation(snip::math::LookRotation(glm::normalize(facing), {0, 1, 0}));
    }
    const snip::Vector3 centre = h->position();
    const snip::Vector3 away = centre - eye;
    const float length = glm::length(away);
    if (length < 1e-4f) return;
    // Dividing by `length` makes the step exactly `distance` long: a head 2 m away puts the spot
    // 2.6 m from the camera at 0.6.
    a->SetPosition(centre + away * (distance / length));
}

}  // namespace snipwell::content
