#pragma once
// Makes the particles of a burst (coins, stars) fly to a target such as the money counter: the
// burst plays, and after `delay` seconds every living particle is pulled toward the target at
// `speed` units a second for one start lifetime of the system, with a light haptic pulse on each
// of those frames.

#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

namespace snipwell {

class PSAnim : public snip::Behaviour {
  public:
    /// The object's particle system, taken when the burst starts.
    snip::Handle<snip::ParticleSystem> ps;
    /// The living particles of one frame (sized to the system's maximum when the pull starts).
    std::vector<snip::ParticleSystem::Particle> m_Particles;
    /// Where the particles fly; designer data.
    snip::Handle<snip::Transform> target;
    /// Units a second.
    float speed = 5.0f;
    /// Living particles in the last frame pulled.
    int numParticlesAlive = 0;
    /// Seconds between the burst and the start of the pull; designer data.
    float delay = 0.0f;
    /// Pulling.
    bool IsStart = false;
    /// Pull duration: the system's start lifetime.
    float psTime = 0.0f;
    /// Pull time so far.
    float sTime = 0.0f;

    /// Starts StartPS.
    void Play();
    /// Plays the burst, waits `delay`, then lets Update pull the particles.
    snip::Routine StartPS();

    void Update() override;
};

}  // namespace snipwell
