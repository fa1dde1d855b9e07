/*
 * Shows a decoration's item at once, or through a routine that holds it back for a burst of
 * effects. The routine sets revealing for its whole run, 0.5 s before the item and 3 s after it,
 * 3.5 s in all.
 */
#include "progression/decor_effect.h"

#include "engine/anim/particle_system.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/sound_manager.h"

namespace snipwell {

void DecorEffect::ShowItem(bool IsEffect) {
    gameObject()->SetActive(true);
    if (!IsEffect) {
        snip::SetActive(Item, true);
        return;
    }
    // The item is hidden first, so that switching it on after kRevealDelay is seen as its
    // appearance even if it was already active.
    snip::SetActive(Item, false);
    StartRoutine(IeShowItem());
}

snip::Routine DecorEffect::IeShowItem() {
    revealing = true;
    for (const snip::Handle<snip::GameObject>& g : hideDuring) snip::SetActive(g, false);
    snip::SetActive(cam, true);
    if (snip::ParticleSystem* ps = confetti.Get()) ps->Play();
    if (snip::ParticleSystem* ps = sparkle.Get()) ps->Play();
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayConfettiSound();
    co_await snip::Wait(kRevealDelay);
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayDecorSound();
    snip::SetActive(Item, true);
    if (NiceVibrationManager* haptics = NiceVibrationManager::Instance.Get()) haptics->TriggerSuccess();
    co_await snip::Wait(kRevealHold);
    snip::SetActive(cam, false);
    for (const snip::Handle<snip::GameObject>& g : hideDuring) snip::SetActive(g, true);
    if (snip::ParticleSystem* ps = sparkle.Get()) ps->Stop();
    revealing = false;
}

}  // namespace snipwell
