/*
 * Passes one trigger name to up to three animators, so body and clothing react to the same call,
 * and swaps outer clothes for underwear by toggling game objects; an empty handle is skipped.
 */
#include "idle/traning_client.h"

#include "engine/anim/animator.h"

namespace snipwell {

void TraningClient::SetAnim(const std::string& animName) {
    if (snip::Animator* a = anim.Get()) a->SetTrigger(animName);
    if (snip::Animator* a = Cloth.Get()) a->SetTrigger(animName);
    if (snip::Animator* a = Jeans.Get()) a->SetTrigger(animName);
}

void TraningClient::SetMassageTableCloth() {
    if (snip::Animator* a = Cloth.Get()) a->gameObject()->SetActive(false);
    if (snip::Animator* a = Jeans.Get()) a->gameObject()->SetActive(false);
    snip::SetActive(Boxers, true);
    snip::SetActive(Bra, true);
    snip::SetActive(Underwear, true);
}

}  // namespace snipwell
