/*
 * Places events on a clip's timeline in playing order.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

#include "engine/math/math.h"

namespace snip {

AnimationClip& AnimationClip::AddEvent(float time, const std::string& functionName) {
    AnimationEvent e;
    // Uses the length at this moment, so set length before adding events.
    e.time = math::Clamp(time, 0.0f, std::max(0.0f, length));
    e.functionName = functionName;
    // upper_bound lands after equal times, keeping their order.
    auto at = std::upper_bound(events.begin(), events.end(), e.time,
                               [](float t, const AnimationEvent& other) { return t < other.time; });
    events.insert(at, e);
    return *this;
}

}  // namespace snip
