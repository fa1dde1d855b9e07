/*
 * Turns the camera's yaw at a fixed rate while the pointer is dragged sideways, comparing its
 * position with that of the last frame.
 */
#include "grooming/d_cam.h"

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "progression/decorations.h"

namespace snipwell {

namespace {
constexpr float kTurnDegreesPerSecond = 60.0f;
constexpr float kSwipeThresholdPixels = 1.0f;
constexpr float kPitch = 6.0f;
}  // namespace

void DCam::Start() { myTrans = transform(); }

void DCam::Update() {
    snip::Transform* own = myTrans.Get();
    if (!own) return;
    if (const IDecorations* decorations = snip::FindService<IDecorations>(*this);
        decorations && decorations->IsFirstTutorialShown())
        return;
    const snip::Vector3 finger = snip::Input::mousePosition();
    if (snip::Input::GetMouseButtonDown(0)) {
        lastPoint = finger;
    } else if (snip::Input::GetMouseButton(0)) {
        const float dx = finger.x - lastPoint.x;
        // Updated even below the threshold, so a drag of one pixel a frame never adds up to a
        // turn.
        lastPoint = finger;
        // The swipe decides only the direction, not the speed: a frame of 0.02 s turns 1.2
        // degrees.
        const float step = kTurnDegreesPerSecond * snip::Time::deltaTime();
        if (dx > kSwipeThresholdPixels) own->Rotate(snip::Vector3(0, -step, 0), snip::Space::Self);
        else if (dx < -kSwipeThresholdPixels) own->Rotate(snip::Vector3(0, step, 0), snip::Space::Self);
        // Turning about an axis tilted by the pitch would build up roll, so only the yaw is kept.
        own->SetLocalEulerAngles({kPitch, own->localEulerAngles().y, 0.0f});
    }
}

}  // namespace snipwell
