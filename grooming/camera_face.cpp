/*
 * Keeps its object turned to match the rotation of a reference transform. Awake falls back to the
 * main camera's parent when the scene sets none, and without either LateUpdate leaves the object
 * alone.
 */
#include "grooming/camera_face.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"

namespace snipwell {

snip::Vector3 CameraFace::GetAxis(Axis a) {
    switch (a) {
        case Axis::up: return {0, 1, 0};
        case Axis::down: return {0, -1, 0};
        case Axis::left: return {-1, 0, 0};
        case Axis::right: return {1, 0, 0};
        case Axis::forward: return {0, 0, 1};
        case Axis::back: return {0, 0, -1};
    }
    return {0, 1, 0};
}

void CameraFace::Awake() {
    if (referenceCamera) return;
    snip::World* w = gameObject()->world();
    snip::Camera* main = w ? snip::Camera::main(*w) : nullptr;
    if (main && main->transform()->parent()) {
        referenceCamera = main->transform()->parent();
    } else {
        snip::Log::Warning("CameraFace on '" + gameObject()->name +
                           "': no reference camera and no main camera with a parent; it keeps its facing");
    }
}

void CameraFace::LateUpdate() {
    const snip::Transform* ref = referenceCamera.Get();
    if (!ref) return;
    const snip::Quaternion r = ref->rotation();
    snip::Transform* own = transform();
    // Only the reference's rotation counts, not its position: the target is the object's own
    // position plus a rotated direction, so objects with the same reference and settings face the
    // same way. The chosen axis is turned by that rotation too.
    const snip::Vector3 look = r * (reverseFace ? snip::math::Forward() : snip::math::Back());
    own->LookAt(own->position() + look, r * GetAxis(axis));
}

}  // namespace snipwell
