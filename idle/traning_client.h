#pragma once
// A trainee client of the training centre: its body and clothes are animated together by the
// triggers the station sends ("walk", "sit", "shampoo", "massage", "pedicure", "stand"), and on
// a massage table it lies in its underwear.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace snip {
class Animator;
}

namespace snipwell {

class TraningClient : public snip::Behaviour {
  public:
    /// The body's animator.
    snip::Handle<snip::Animator> anim;
    /// The clothes' animator.
    snip::Handle<snip::Animator> Cloth;
    /// The trousers' animator; may be absent.
    snip::Handle<snip::Animator> Jeans;
    /// Massage-table clothing, hidden until then; each may be absent.
    snip::Handle<snip::GameObject> Boxers;
    snip::Handle<snip::GameObject> Bra;
    snip::Handle<snip::GameObject> Underwear;

    /// Sets the trigger `animName` on the body, the clothes and the trousers (when present).
    void SetAnim(const std::string& animName);
    /// Hides the clothes and trousers and shows the underwear pieces that are present.
    void SetMassageTableCloth();
};

}  // namespace snipwell
