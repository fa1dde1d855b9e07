/*
 * Moves this object under the pivot on a press that hits something, turns the pivot while the
 * button stays down, and puts the object back under the game manager's camera parent on release.
 * IsCut joins the three steps: only a hit sets it, so drag and release do nothing after a miss.
 */
#include "grooming/camera_look_at.h"

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/game_manager.h"

namespace snipwell {

namespace {
constexpr float kDegreesPerPixel = 0.005f;
}

void CameraLookAt::Start() {
    if (snip::World* w = gameObject()->world()) cam = snip::Camera::main(*w);
    if (!SetPoint) snip::Log::Warning("CameraLookAt on '" + gameObject()->name + "' has no SetPoint; it never orbits");
}

void CameraLookAt::Update() {
    snip::Transform* pivot = SetPoint.Get();
    if (!pivot) return;
    const snip::Vector3 finger = snip::Input::mousePosition();
    if (snip::Input::GetMouseButtonDown(0)) {
        // Reset before the object is attached, because the drag starts from zero rotation; a
        // leftover turn would make the view jump.
        pivot->SetRotation(snip::math::Identity());
        const snip::Camera* c = cam.Get();
        snip::RaycastHit hit;
        if (c && snip::Physics::Raycast(c->ScreenPointToRay(finger), hit)) {
            snip::Transform* own = transform();
            // Saved before SetParent, since local values count from the parent of the moment.
            cSa = own->localEulerAngles();
            cSp = own->localPosition();
            pivot->SetPosition(hit.point);
            own->SetParent(pivot, true);
            startPos = {finger.x, finger.y};
            IsCut = true;
        }
    } else if (snip::Input::GetMouseButton(0) && IsCut) {
        // Measured from the press, not from the last frame: 200 pixels to the right give a yaw of
        // -1 degree, and going back to startPos undoes it.
        pivot->SetRotation(snip::math::Euler((startPos.y - finger.y) * kDegreesPerPixel,
                                             (startPos.x - finger.x) * kDegreesPerPixel, 0.0f));
    } else if (snip::Input::GetMouseButtonUp(0) && IsCut) {
        IsCut = false;
        snip::Transform* own = transform();
        GameManager* m = GameManager::Instance.Get();
        if (m && m->MainCamParent) {
            // Parent first, then the saved values, which are local to the parent held at the
            // press.
            own->SetParent(m->MainCamParent.Get(), true);
            own->SetLocalEulerAngles(cSa);
            own->SetLocalPosition(cSp);
        } else {
            snip::Log::Warning("CameraLookAt on '" + gameObject()->name +
                               "': no game manager camera pivot to return to; the camera stays on its pivot");
        }
    }
}

}  // namespace snipwell
