#pragma once
// A client's camera for each pimple after the first, on the client template: entry k of camPos is
// the camera for pimple k + 1. Designer data; the pimple squeeze reads it.

#include <vector>

#include "engine/core/component.h"

namespace snipwell {

/// One camera placement for a pimple; the angle in degrees.
struct CamPos {
    /// Pivot yaw.
    float CamAngle = 0.0f;
    /// Main camera local y.
    float CamYPos = 0.0f;
};

class PimpleCamPos final : public snip::Component {
  public:
    PimpleCamPos() = default;

    std::vector<CamPos> camPos;
};

}  // namespace snipwell
