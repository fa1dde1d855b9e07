#pragma once
// The strip phase of a wax task: each press on the screen is a swipe; every frame the finger
// moves left during swipe n peels the strip one step (the client's RemoveWaxingSwipe(n)), and
// releasing the fourth press pulls the strip off (FinishAllWaxSwipe). Presses count from the
// moment the component is enabled, so it lives on the strip object that the strip phase shows.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace snipwell {

class WaxSwipe : public snip::Behaviour {
  public:
    WaxSwipe() = default;
    ~WaxSwipe() override;

    /// Finger position of the previous frame.
    snip::Vector3 startPos{0, 0, 0};
    /// Presses since enabled.
    int32_t SwipeCount = 0;

    void OnEnable() override;
    void Update() override;
};

}  // namespace snipwell
