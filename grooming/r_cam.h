#pragma once
// Poses a camera and glides it into place: each enabling puts it back where it was made, tilted
// (2, 90, 0); StartGame moves and turns it to its place over a second.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace snipwell {

class RCam : public snip::Behaviour {
  public:
    /// Local position when created.
    snip::Vector3 startPos{0, 0, 0};

    void Awake() override;
    void OnEnable() override;
    /// Tweens the local position to `targetPos` and the local rotation to (0, 0, 0), both 1 s.
    void StartGame(snip::Vector3 targetPos);
};

}  // namespace snipwell
