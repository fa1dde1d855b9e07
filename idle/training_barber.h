#pragma once
// A trainee barber standing at a station: body, shirt, trousers and apron animators follow one
// integer "task" (0 idle; 1 haircut with the scissors shown; 2 shampoo; 3 massage; 4 pedicure).

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace snip {
class Animator;
}

namespace snipwell {

class TrainingBarber : public snip::Behaviour {
  public:
    snip::Handle<snip::Animator> body;
    snip::Handle<snip::Animator> shirt;
    snip::Handle<snip::Animator> jeans;
    snip::Handle<snip::Animator> apron;
    /// Shown only while cutting (task 1).
    snip::Handle<snip::GameObject> Scissor;

    /// Shows the scissors exactly for task 1 and sets "task" = `index` on all four animators.
    void SetAnimator(int index);
};

}  // namespace snipwell
