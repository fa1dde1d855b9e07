#pragma once
// Seats a foam blob on the lather it was dropped for: on its first frame the blob moves to the
// nearest lathered point of the layer it hangs under, a little out from it. The blob is dropped
// where the shampoo tool is, which may be the cheek or the ear beside the hair it lathered.

#include "engine/core/component.h"

namespace snipwell::content {

class FoamSettle : public snip::Behaviour {
  public:
    /// Metres the blob's centre stands out from the lather.
    float lift = 0.006f;

    void Start() override;
};

}  // namespace snipwell::content
