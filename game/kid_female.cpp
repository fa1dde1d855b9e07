/*
 * Forwards one trigger name to three separate animators in the same call, so body, clothes and
 * jeans change state together.
 */
#include "game/kid_female.h"

#include "engine/anim/animator.h"

namespace snipwell {

KidFemale::~KidFemale() = default;

void KidFemale::Start() {
    ChangeAnim("walk");
}

void KidFemale::ChangeAnim(const std::string& animName) {
    for (const snip::Handle<snip::Animator>* a : {&Female, &Cloth, &Jeans})
        if (snip::Animator* animator = a->Get()) animator->SetTrigger(animName);
}

}  // namespace snipwell
