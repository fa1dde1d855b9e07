#pragma once
// Keeps its object under the pointer: every frame, touch or not, a ray from the main camera
// through the pointer position moves the object to what it hits.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace snip {
class Camera;
}

namespace snipwell {

class SpecifyPosition : public snip::Behaviour {
  public:
    /// The main camera, taken on the first frame.
    snip::Handle<snip::Camera> cam;

    void Start() override;
    void Update() override;
};

}  // namespace snipwell
