#pragma once
// Keeps the hold-to-start ring of a tool on the screen beside the finger: late in every frame its
// rect goes to where the main camera sees the tool, lifted so the finger does not cover it.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace snipwell::content {

class HoldRing : public snip::Behaviour {
  public:
    /// Pixels between the tool's screen point and the ring's centre (up the screen).
    static constexpr float kLift = 170.0f;

    /// The tool the ring stays with.
    snip::Handle<snip::Transform> follow;
    /// The ring's rect, a child of the ring's canvas.
    snip::Handle<snip::RectTransform> ring;

    void LateUpdate() override;
};

}  // namespace snipwell::content
