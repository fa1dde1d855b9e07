/*
 * Passes one task number to the body and clothing animators and ties the scissors' visibility to
 * it.
 */
#include "idle/training_barber.h"

#include "engine/anim/animator.h"

namespace snipwell {

void TrainingBarber::SetAnimator(int index) {
    snip::SetActive(Scissor, index == 1);
    for (const snip::Handle<snip::Animator>& a : {body, shirt, jeans, apron})
        if (snip::Animator* animator = a.Get()) animator->SetInteger("task", index);
}

}  // namespace snipwell
