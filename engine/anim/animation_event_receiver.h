#pragma once
// A component that runs the operations a clip's events name. When an animator's clip passes an
// event, every component on the animator's own object that derives from this is asked to run the
// event's operation, in the order the components were added, whether or not it is enabled (an
// event is a call into the object, as the clip's designer placed it).

#include "engine/anim/animation_clip.h"

namespace snip {

class AnimationEventReceiver {
  public:
    virtual ~AnimationEventReceiver() = default;
    /// Runs the operation `event.functionName` names; false when this component has none by that
    /// name, so the animator can report an event that nothing on the object runs.
    virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace snip
