/*
 * Holds handles to the registered animators and particle systems and steps them each frame,
 * animators first. Dead handles are dropped before stepping, and each is checked again when its
 * turn comes.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"

namespace snip {

void AnimationSystem::Register(Animator* animator) {
    animators.emplace_back(animator);
}

void AnimationSystem::Register(ParticleSystem* particleSystem) {
    particleSystems.emplace_back(particleSystem);
}

namespace {
template <typename T>
void DropDead(std::vector<Handle<T>>& list) {
    // remove_if keeps the survivors in order, so the stepping order stays the order of
    // registration.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Handle<T>& h) { return !h; }), list.end());
}
}  // namespace

void AnimationSystem::AfterUpdate() {
    DropDead(animators);
    DropDead(particleSystems);
    // Copies: event handlers may make new animators or particle systems while we step.
    std::vector<Handle<Animator>> anims = animators;
    for (auto& h : anims) {
        Animator* a = h.Get();
        // A handler run by an earlier animator may have destroyed or disabled this one.
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Step(a->updateMode == Animator::UpdateMode::UnscaledTime ? world->UnscaledDeltaTime()
                                                                    : world->DeltaTime());
    }
    // Copied after the animators ran, so systems their handlers registered are included this
    // frame.
    std::vector<Handle<ParticleSystem>> systems = particleSystems;
    for (auto& h : systems) {
        ParticleSystem* p = h.Get();
        if (!p || !p->isActiveAndEnabled()) continue;
        p->Simulate(p->main.useUnscaledTime ? world->UnscaledDeltaTime() : world->DeltaTime());
    }
}

}  // namespace snip
