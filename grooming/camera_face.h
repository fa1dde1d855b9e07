#pragma once
// Keeps a flat object facing a reference camera (labels and markers in the scene). Late in every
// frame, after everything has moved, the object looks along the camera's back axis (or forward,
// reversed) with the camera's chosen axis as its up.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace snipwell {

class CameraFace : public snip::Behaviour {
  public:
    enum class Axis : int32_t { up = 0, down = 1, left = 2, right = 3, forward = 4, back = 5 };

    /// The camera faced; unset, the main camera's parent (the camera rig) when created.
    snip::Handle<snip::Transform> referenceCamera;
    /// Face away from the camera instead of toward it.
    bool reverseFace = false;
    /// The camera axis that is the object's up.
    Axis axis = Axis::up;

    /// The unit vector of `axis`: up (0, 1, 0), down, left, right, forward (0, 0, 1), back.
    static snip::Vector3 GetAxis(Axis axis);

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace snipwell
