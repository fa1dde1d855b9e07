/*
 * Plays a particle burst, then steers its living particles to a target by hand. StartPS records
 * the lifetime, plays the system, waits and raises IsStart; from then on Update reads the
 * particles, moves them and writes them back until sTime reaches psTime.
 */
#include "grooming/ps_anim.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "grooming/nice_vibration_manager.h"

namespace snipwell {

void PSAnim::Play() { StartRoutine(StartPS()); }

snip::Routine PSAnim::StartPS() {
    ps = gameObject()->GetComponent<snip::ParticleSystem>();
    snip::ParticleSystem* system = ps.Get();
    if (!system) {
        snip::Log::Warning("PSAnim on '" + gameObject()->name + "' has no particle system; nothing flies");
        co_return;
    }
    psTime = system->main.startLifetime.constant();
    sTime = 0.0f;
    system->Play();
    co_await snip::Wait(delay);
    // The system may have been destroyed during the wait, so the handle is read again instead of
    // trusting the old pointer.
    system = ps.Get();
    if (!system) co_return;
    IsStart = true;
    // The clamp matters because a negative maximum cast to size_t would ask for an enormous
    // buffer.
    m_Particles.resize(static_cast<size_t>(std::max(0, system->main.maxParticles)));
}

void PSAnim::Update() {
    if (!IsStart) return;
    snip::ParticleSystem* system = ps.Get();
    if (!system) {
        IsStart = false;
        return;
    }
    const float dt = snip::Time::deltaTime();
    numParticlesAlive = system->GetParticles(m_Particles.data(), static_cast<int>(m_Particles.size()));
    if (const snip::Transform* goal = target.Get()) {
        // Particles of a local-space system live in the system's own space: the target is taken
        // there, so both spaces fly to the same place.
        snip::Vector3 to = goal->position();
        if (system->main.simulationSpace == snip::ParticleSystemSimulationSpace::Local)
            to = system->transform()->InverseTransformPoint(to);
        const float step = speed * dt;
        for (int i = 0; i < numParticlesAlive; ++i) {
            snip::Vector3& p = m_Particles[static_cast<size_t>(i)].position;
            const snip::Vector3 d = to - p;
            const float len = snip::math::Magnitude(d);
            // With speed 5 and a 0.02 s frame, step is 0.1: a particle 0.5 away covers a fifth of
            // the gap, and one within 0.1 lands exactly on the target instead of overshooting.
            p = (len <= step || len == 0.0f) ? to : p + d * (step / len);
        }
    }
    // The moves were made in the buffer, so they take effect only once handed back to the system.
    if (numParticlesAlive > 0) system->SetParticles(m_Particles.data(), numParticlesAlive);
    if (NiceVibrationManager* haptics = NiceVibrationManager::Instance.Get()) haptics->TriggerLightImpact();
    sTime += dt;
    if (sTime >= psTime) IsStart = false;
}

}  // namespace snipwell
