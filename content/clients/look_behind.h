#pragma once
// Where the tools of a seated client point: a spot behind the head on the main camera's line
// through it, moved there late in every frame as the camera turns about the client. A tool on
// the hair then points into the screen, as a hand reaching in from the player's side would hold
// it: its body comes toward the player below the tip, and its tip seats on the hair under the
// finger, over the crown and at the sides too. Pointed at the head's centre instead, a tool on
// the crown stood up off the head. The spot is behind the head rather than on the line through
// the tool: a tool that went round behind the client (to the backdrop, off the client) then
// points back toward it and comes back to the finger.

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
    /// The finger's catch across the head (see client_views.h), turned to face the camera.
    snip::Handle<snip::Transform> board;

    void Start() override { LateUpdate(); }
    void LateUpdate() override;
};

}  // namespace snipwell::content
