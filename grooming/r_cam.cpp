/*
 * Awake must record startPos before OnEnable restores it, or the camera would be placed at the
 * zero vector; StartGame then tweens away from that pose.
 */
#include "grooming/r_cam.h"

#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace snipwell {

void RCam::Awake() { startPos = transform()->localPosition(); }

void RCam::OnEnable() {
    transform()->SetLocalPosition(startPos);
    transform()->SetLocalEulerAngles({2.0f, 90.0f, 0.0f});
}

void RCam::StartGame(snip::Vector3 targetPos) {
    snip::Tweens::LocalMove(transform(), targetPos, 1.0f);
    snip::Tweens::LocalRotate(transform(), {0.0f, 0.0f, 0.0f}, 1.0f);
}

}  // namespace snipwell
