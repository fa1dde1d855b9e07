/*
 * Looks the camera up once in Start, then casts one ray per Update; a frame with no camera or no
 * hit leaves the object where the last hit put it.
 */
#include "grooming/specify_position.h"

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace snipwell {

void SpecifyPosition::Start() {
    if (snip::World* w = gameObject()->world()) cam = snip::Camera::main(*w);
}

void SpecifyPosition::Update() {
    const snip::Camera* c = cam.Get();
    if (!c) return;
    snip::RaycastHit hit;
    if (snip::Physics::Raycast(c->ScreenPointToRay(snip::Input::mousePosition()), hit))
        transform()->SetPosition(hit.point);
}

}  // namespace snipwell
