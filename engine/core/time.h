#pragma once
// Static reading of the current world's clock, in the shape game code expects. Headless worlds
// step a fixed time (1/60 s by default); the desktop steps the real frame time.

#include <cstdint>

namespace snip {

class Time {
public:
    /// Scaled seconds of the current frame.
    static float deltaTime();
    static float unscaledDeltaTime();
    /// Scaled seconds since the world began, at the start of this frame.
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float timeScale();
    /// Sets the scale (0 pauses scaled time; negative values are refused as 0).
    static void SetTimeScale(float scale);
    /// Frames stepped so far (1 during the first frame).
    static int64_t frameCount();
    /// The physics step, 0.02 s.
    static float fixedDeltaTime();
};

/// The logical screen: 1080 x 1920 pixels in portrait unless the world was made otherwise.
class Screen {
public:
    static int width();
    static int height();
};

}  // namespace snip
