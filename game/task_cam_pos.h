#pragma once
// A client's camera for each move between tasks, on the client template: entry k of Pos is the
// camera for the move from task k to task k + 1. Designer data; the task sequence reads it.

#include <vector>

#include "engine/core/component.h"

namespace snipwell {

/// One camera placement between two tasks; angles in degrees.
struct AllPos {
    /// Pivot yaw.
    float CamAngle = 0.0f;
    /// Main camera local y.
    float CamYPos = 0.0f;
    /// Main and tool camera field of view.
    float CamFOV = 0.0f;
    /// Neck roll.
    float NeckAngle = 0.0f;
};

class TaskCamPos final : public snip::Component {
  public:
    TaskCamPos() = default;

    std::vector<AllPos> Pos;
};

}  // namespace snipwell
