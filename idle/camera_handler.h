#pragma once
// The training centre's camera: one finger (or the left mouse button) drags it along the salon,
// two fingers pinch its field of view, and the mouse wheel zooms. The camera's local z stays in
// BoundsZ and the field of view in ZoomBounds; nothing moves while the selection list is open.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

namespace snip {
class Camera;
}

namespace snipwell {

class CameraHandler : public snip::Behaviour {
  public:
    /// World units along z for a drag across the whole screen.
    static inline float PanSpeed = 20.0f;
    static inline float ZoomSpeedTouch = 0.5f;
    static inline float ZoomSpeedMouse = 1.0f;
    /// Not used: the camera moves along z only.
    static inline snip::Vector2 BoundsX{-10.0f, 5.0f};
    static inline snip::Vector2 BoundsZ{-80.0f, 0.0f};
    static inline snip::Vector2 ZoomBounds{30.0f, 46.0f};

    snip::Handle<snip::Camera> cam;
    snip::Vector2 lastPanPosition{0, 0};
    int panFingerId = 0;
    bool wasZoomingLastFrame = false;
    snip::Vector2 lastZoomPositions[2]{};

    /// Takes the camera on this object when none was set.
    void Awake() override;
    void Update() override;

    /// Moves the camera by the drag from lastPanPosition to `position` (screen pixels).
    void PanCamera(snip::Vector2 position);
    /// Changes the field of view by `offset` x `speed`; offsets within +-0.1 are ignored.
    void ZoomCamera(float offset, float speed);
    /// The shared settings back to their designed values (tests).
    static void ResetSettings();
};

}  // namespace snipwell
