#pragma once
// The pull of a plucked hair: every frame the held finger moves down the screen, the current tool
// (the tweezers, holding a hair) is pulled one step out (Tool's Plucking).

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace snipwell {

class PluckSwipe : public snip::Behaviour {
  public:
    PluckSwipe() = default;
    ~PluckSwipe() override;

    /// Finger position of the previous frame.
    snip::Vector3 startPos{0, 0, 0};

    void Update() override;
};

}  // namespace snipwell
