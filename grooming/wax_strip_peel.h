#pragma once
// Shows the wax strip coming off. The client writes the strip's peel (0..1) to the float "value"
// of its task object's animator; clips carry no curves, so this turns that value into the strip's
// blend shapes each frame: 0 "Lift" over the first tenth, then 1..3, one third each, in turn.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace snip {
class Animator;
class SkinnedMeshRenderer;
}  // namespace snip

namespace snipwell {

class WaxStripPeel : public snip::Behaviour {
  public:
    WaxStripPeel() = default;
    ~WaxStripPeel() override;

    /// The animator that receives "value" (the task object's).
    snip::Handle<snip::Animator> source;
    /// The strip.
    snip::Handle<snip::SkinnedMeshRenderer> strip;

    void LateUpdate() override;
};

}  // namespace snipwell
