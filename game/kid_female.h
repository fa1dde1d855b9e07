#pragma once
// The adult companion of a kid client, on the root of the companion template. Holds the three
// animators that act together; the walk at start and ChangeAnim are added by the client issue.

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

    /// Body, clothes and jeans animators; each takes the same triggers.
    snip::Handle<snip::Animator> Female;
    snip::Handle<snip::Animator> Cloth;
    snip::Handle<snip::Animator> Jeans;
};

}  // namespace snipwell
