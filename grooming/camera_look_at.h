#pragma once
// Lets the finger orbit a camera a little around the touched point: a press on something hands
// the camera to the pivot SetPoint placed at the hit, the drag turns the pivot by 0.005 degrees a
// pixel, and the release gives the camera back to the game manager's camera pivot where it was.
// The main camera carries one; the client switches it off when it arrives.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace snip {
class Camera;
}

namespace snipwell {

class CameraLookAt : public snip::Behaviour {
  public:
    /// The main camera, taken on the first frame.
    snip::Handle<snip::Camera> cam;
    /// The orbit pivot; designer data.
    snip::Handle<snip::Transform> SetPoint;
    /// Local position and rotation (Euler degrees) saved at the press.
    snip::Vector3 cSp{0, 0, 0};
    snip::Vector3 cSa{0, 0, 0};
    /// Finger position at the press.
    snip::Vector2 startPos{0, 0};
    /// Orbiting.
    bool IsCut = false;

    void Start() override;
    void Update() override;
};

}  // namespace snipwell
