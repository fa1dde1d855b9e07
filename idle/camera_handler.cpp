/*
 * Moves the training centre's camera from touch, mouse wheel and pinch input. Update sorts the
 * input by number of touches and keeps the last finger positions between frames, so PanCamera and
 * ZoomCamera receive only the change since the previous step. Both clamp their result before the
 * method ends.
 */
#include "idle/camera_handler.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "idle/traning_center_manager.h"

namespace snipwell {

void CameraHandler::ResetSettings() {
    // These settings are static, so a reset reaches every handler; the values must match the
    // initialisers in the class.
    PanSpeed = 20.0f;
    ZoomSpeedTouch = 0.5f;
    ZoomSpeedMouse = 1.0f;
    BoundsX = {-10.0f, 5.0f};
    BoundsZ = {-80.0f, 0.0f};
    ZoomBounds = {30.0f, 46.0f};
}

void CameraHandler::Awake() {
    if (!cam) cam = gameObject()->GetComponent<snip::Camera>();
}

void CameraHandler::Update() {
    if (TraningCenterManager* centre = TraningCenterManager::Instance.Get(); centre && centre->IsCanvas)
        return;
    const int touches = snip::Input::touchCount();
    if (touches == 1) {
        wasZoomingLastFrame = false;
        const snip::Touch t = snip::Input::GetTouch(0);
        if (t.phase == snip::TouchPhase::Began) {
            lastPanPosition = t.position;
            // Remembers which finger began the drag, so movement of another finger does not pan.
            panFingerId = t.fingerId;
        } else if (t.fingerId == panFingerId && t.phase == snip::TouchPhase::Moved) {
            PanCamera(t.position);
        }
    } else if (touches == 2) {
        const snip::Touch a = snip::Input::GetTouch(0), b = snip::Input::GetTouch(1);
        const snip::Vector2 now[2] = {a.position, b.position};
        // A finger put down starts the pinch afresh, even right after the last pair came off.
        const bool fresh = a.phase == snip::TouchPhase::Began || b.phase == snip::TouchPhase::Began;
        if (!wasZoomingLastFrame || fresh) {
            lastZoomPositions[0] = now[0];
            lastZoomPositions[1] = now[1];
            wasZoomingLastFrame = true;
        } else {
            const float before = glm::length(lastZoomPositions[0] - lastZoomPositions[1]);
            const float after = glm::length(now[0] - now[1]);
            // Fingers moving apart give a positive offset, which narrows the field of view and so
            // zooms in.
            ZoomCamera(after - before, ZoomSpeedTouch);
            lastZoomPositions[0] = now[0];
            lastZoomPositions[1] = now[1];
        }
    } else {
        wasZoomingLastFrame = false;
    }
    if (const float wheel = snip::Input::mouseScrollDelta(); wheel != 0.0f) ZoomCamera(wheel, ZoomSpeedMouse);
}

void CameraHandler::PanCamera(snip::Vector2 position) {
    const snip::Vector2 screen(static_cast<float>(snip::Screen::width()),
                               static_cast<float>(snip::Screen::height()));
    // Dividing by the screen size makes the drag a fraction of the screen, so the pan does not
    // depend on resolution.
    const snip::Vector2 d = (lastPanPosition - position) / screen;
    snip::Transform* t = transform();
    snip::Vector3 world = t->position();
    // A drag to the right by a tenth of the width gives d.x = -0.1, so z grows by 2 at a PanSpeed
    // of 20.
    world.z += -d.x * PanSpeed;
    t->SetPosition(world);
    // The move is made in world space but the limits are local, so the local position is read back
    // only after the world position is set.
    snip::Vector3 local = t->localPosition();
    local.z = std::clamp(local.z, BoundsZ.x, BoundsZ.y);
    t->SetLocalPosition(local);
    lastPanPosition = position;
}

void CameraHandler::ZoomCamera(float offset, float speed) {
    if (offset > -0.1f && offset < 0.1f) return;
    snip::Camera* c = cam.Get();
    if (!c) return;
    // At 40 degrees, an offset of 10 with speed 0.5 gives 35; an offset of 30 would give 25 and
    // stops at 30.
    c->SetFieldOfView(std::clamp(c->fieldOfView() - offset * speed, ZoomBounds.x, ZoomBounds.y));
}

}  // namespace snipwell
