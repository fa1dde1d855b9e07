#pragma once
// Turns its object toward a target every frame, forward axis at the target, world up. The tool
// carries one aimed at the client's LookMeTras.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace snipwell {

class LookAt : public snip::Behaviour {
  public:
    /// The target; nothing turns while it is unset (or gone).
    snip::Handle<snip::Transform> LookTrans;
    /// The own transform, taken on the first frame.
    snip::Handle<snip::Transform> myTrans;

    void Start() override;
    void Update() override;
};

}  // namespace snipwell
