#pragma once
// A clip as the animator plays it: a name, a length in seconds, whether it loops, and timed events
// that name an operation to call (the designer's clip data decides when a tool pushes or lets go).
// Clips carry no curves: the desktop turns the playing state into simple procedural motion.

#include <string>
#include <vector>

namespace snip {

/// A call placed on a clip's timeline.
struct AnimationEvent {
    /// Seconds from the clip's start (0..length).
    float time = 0.0f;
    /// The operation to call; the animator's handler of this name receives it.
    std::string functionName;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
};

struct AnimationClip {
    std::string name;
    /// Seconds; a clip of length 0 ends (or loops) at once.
    float length = 1.0f;
    bool loop = false;
    /// Kept sorted by time (AddEvent inserts in order; equal times keep the order added).
    std::vector<AnimationEvent> events;

    /// Adds an event at `time` (clamped to 0..length) calling `functionName`.
    AnimationClip& AddEvent(float time, const std::string& functionName);
};

}  // namespace snip
