#pragma once
// Steps animators and particle systems once per frame, after Update, delayed calls and routines
// (so parameters set anywhere in Update take effect the same frame), in the order they woke.
// Only those enabled on active objects are stepped.

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/world.h"

namespace snip {

class Animator;
class ParticleSystem;

class AnimationSystem : public WorldSystem {
  public:
    /// Animators and particle systems add themselves when they wake.
    void Register(Animator* animator);
    void Register(ParticleSystem* particleSystem);

    void AfterUpdate() override;

  private:
    std::vector<Handle<Animator>> animators;
    std::vector<Handle<ParticleSystem>> particleSystems;
};

}  // namespace snip
