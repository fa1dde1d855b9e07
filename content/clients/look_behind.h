#pragma once
// Where the tools of a seated client point: a spot behind the head on the main camera's line
// through it, moved there late in every frame. A tool on the hair then points into the screen,
// as a hand reaching in from the player's side would hold it: its body comes toward the player
// below the tip, and its tip seats on the hair the finger shows, over the crown and the sides
// too. Pointed at the head's centre instead, a tool on the crown stood up off the head.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace snipwell::content {

class LookBehind : public snip::Behaviour {
  public:
    /// The head the spot lies behind.
    snip::Handle<snip::Transform> head;
    /// The spot the tools look at (the client's LookMeTras).
    snip::Handle<snip::Transform> aim;
    /// Metres from the head's centre to the spot.
    float distance = 0.6f;

    void Start() override { LateUpdate(); }
    void LateUpdate() override;
};

}  // namespace snipwell::content
