/*
 * Starts and stops the effects of a celebration screen on the parts its caller passes in, keeping
 * no state of its own. Each part is looked up through its handle and skipped when it is gone, so a
 * scene may leave some out. The rays and the star loop without end, so an Open needs a Close to
 * stop them while the owner lives.
 */
#include "progression/celebration.h"

#include "engine/anim/particle_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/sound_manager.h"

namespace snipwell::celebration {

void Open(snip::Behaviour& owner, const snip::Handle<snip::Canvas>& canvas,
          const snip::Handle<snip::Transform>& awesome, const snip::Handle<snip::Transform>& rays,
          const snip::Handle<snip::Transform>& star, const snip::Handle<snip::GameObject>& noThanks,
          const snip::Handle<snip::GameObject>& claim, const snip::Handle<snip::ParticleSystem>& confetti) {
    // The headline is shrunk before the canvas shows, since its tween waits 0.5 s and it would
    // stand there at full size until then. Close does not stop that tween, so a quick reopening
    // has to kill it here.
    if (snip::Transform* a = awesome.Get()) {
        snip::Tweens::Kill(a);
        a->SetLocalScale({0.0f, 0.0f, 0.0f});
    }
    snip::SetActive(noThanks, false);
    snip::SetActive(claim, true);
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(true);
    if (snip::ParticleSystem* ps = confetti.Get()) ps->Play();
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayConfettiSound();

    if (snip::Transform* a = awesome.Get())
        snip::Tweens::Scale(a, 1.0f, 1.0f).SetEase(snip::Ease::OutBounce).SetDelay(0.5f).SetLink(&owner);
    // Each opening starts the loops from rest, so a screen closed mid-turn opens as the first did.
    if (snip::Transform* r = rays.Get()) {
        snip::Tweens::Kill(r);
        r->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        // 0 and 360 degrees look the same, so the restart of each loop shows no jump.
        snip::Tweens::LocalRotate(r, {0.0f, 0.0f, 360.0f}, 3.0f, snip::RotateMode::FastBeyond360)
            .SetEase(snip::Ease::Linear)
            .SetLoops(-1, snip::LoopType::Restart)
            .SetLink(&owner);
    }
    if (snip::Transform* s = star.Get()) {
        snip::Tweens::Kill(s);
        s->SetLocalScale({1.0f, 1.0f, 1.0f});
        // Each leg takes 1 s, so a full beat from 1 to 1.1 and back lasts 2 s.
        snip::Tweens::Scale(s, 1.1f, 1.0f).SetLoops(-1, snip::LoopType::Yoyo).SetLink(&owner);
    }
}

void Close(const snip::Handle<snip::Canvas>& canvas, const snip::Handle<snip::Transform>& rays,
           const snip::Handle<snip::Transform>& star) {
    if (snip::Canvas* c = canvas.Get()) c->SetEnabled(false);
    if (snip::Transform* r = rays.Get()) snip::Tweens::Kill(r);
    if (snip::Transform* s = star.Get()) snip::Tweens::Kill(s);
}

void ButtonFeedback() {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayBtnSound();
    if (NiceVibrationManager* haptics = NiceVibrationManager::Instance.Get()) haptics->TriggerMediumImpact();
}

}  // namespace snipwell::celebration
