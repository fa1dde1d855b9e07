#pragma once
// A client's own framing of the before, current and after pictures, on the client template. The
// game manager reads it when it frames its render cameras; without one, the framing follows the
// client's cut type and gender.

#include "engine/core/component.h"

namespace snipwell {

class RenderCamPos final : public snip::Component {
  public:
    RenderCamPos() = default;

    /// Orthographic size (half the picture's height, world units) of the three render cameras.
    float oSize = 0.0f;
    /// Local y of the three render cameras.
    float yPos = 0.0f;
};

}  // namespace snipwell
