#pragma once
// The decoration camera turns by horizontal swipes: about its own vertical axis at 60 degrees a
// second, against the finger, whenever the finger moved more than a pixel since the last frame;
// its pitch stays at 6 degrees and it never rolls. While the decoration screen's first-time hint
// shows (the decorations' IsFirstTutorialShown, found on the world's services), the finger is
// ignored.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace snipwell {

class DCam : public snip::Behaviour {
  public:
    /// The own transform, taken on the first frame.
    snip::Handle<snip::Transform> myTrans;
    /// Finger position of the previous frame.
    snip::Vector3 lastPoint{0, 0, 0};

    void Start() override;
    void Update() override;
};

}  // namespace snipwell
