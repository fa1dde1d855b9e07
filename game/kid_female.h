#pragma once
// The adult companion of a kid client, on the root of the companion template. Its three animators
// act together: the companion walks in with the kid, waits at the reception, and acts the kid's
// verdict at the end of the level. The client makes it and destroys it.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace snip {
class Animator;
}  // namespace snip

namespace snipwell {

class KidFemale : public snip::Behaviour {
  public:
    KidFemale() = default;
    ~KidFemale() override;

    /// Body, clothes and jeans animators; each takes the same triggers. Any may be absent.
    snip::Handle<snip::Animator> Female;
    snip::Handle<snip::Animator> Cloth;
    snip::Handle<snip::Animator> Jeans;

    /// The companion walks from its first frame.
    void Start() override;
    /// Sets the trigger `animName` on the three animators that are present.
    void ChangeAnim(const std::string& animName);
};

}  // namespace snipwell
