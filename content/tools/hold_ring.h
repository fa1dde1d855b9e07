#pragma once
// Keeps the hold-to-start ring of a tool on the screen beside the finger: late in every frame its
// rect goes to where the main camera sees the tool's tip, lifted so the finger does not cover it,
// or beside the tip when lifted it would go under the top bar.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace snipwell::content {

class HoldRing : public snip::Behaviour {
  public:
    /// Pixels between the tool's screen point and the ring's centre (up the screen).
    static constexpr float kLift = 170.0f;
    /// The highest the ring's centre goes on the logical screen: below the top bar.
    static constexpr float kHighest = 1920.0f - 400.0f;

    /// Where the ring stays: the tool's tip (it moves with the tool's head).
    snip::Handle<snip::Transform> follow;
    /// The ring's rect, a child of the ring's canvas.
    snip::Handle<snip::RectTransform> ring;

    void LateUpdate() override;
};

}  // namespace snipwell::content
