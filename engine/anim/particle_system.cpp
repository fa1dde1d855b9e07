/*
 * Turns elapsed time into particles. Play resets the cycle clock, the start delay and the
 * fractional emission carry. Each Simulate step then ages, moves and removes the living particles
 * before it spends the same step on emission, cut into stretches that end at cycle boundaries.
 * EmitOverTime turns a stretch into whole counts for Emit, and EmitOne builds each particle from
 * the main and shape settings. The playing, paused and finishedEmitting flags steer all this:
 * stopping ends emission only, while pausing freezes the living particles too.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

namespace snip {

namespace {
// Lifetimes and cycle times are float sums of frame times; this much short still counts as reached.
constexpr float kLifeEpsilon = 1e-4f;
// Bounds the cycle loop in Simulate when the duration is tiny: at 0.001 s a 0.1 s step needs about
// 100 passes. Time left after the last allowed pass is dropped, not carried over.
constexpr int kMaxCyclesPerStep = 1000;
const Vector3 kGravity{0.0f, -9.81f, 0.0f};
}  // namespace

// Equal bounds draw nothing from the generator, so a constant curve leaves the random sequence
// untouched; the early exit in Simulate relies on this.
float MinMaxCurve::Evaluate() const {
    return constantMin == constantMax ? constantMax : Random::Range(constantMin, constantMax);
}

Color MinMaxGradient::Evaluate() const {
    if (colorMin == colorMax) return colorMax;
    return Color::Lerp(colorMin, colorMax, Random::value());
}

void ParticleSystem::Awake() {
    if (World* w = gameObject()->world()) w->GetSystem<AnimationSystem>().Register(this);
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

// Children are held as handles and looked up again just before each call, so one that has gone in
// the meantime is skipped.
template <typename Fn>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    std::vector<Handle<ParticleSystem>> all;
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) all.emplace_back(p);
    for (auto& h : all)
        if (ParticleSystem* p = h.Get()) fn(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        // Resuming keeps the cycle time, remaining delay and carry. A system paused while stopped
        // fails this test and starts afresh below.
        if (p.paused && p.playing) {
            p.paused = false;
            return;
        }
        p.paused = false;
        if (p.playing) return;
        p.playing = true;
        p.cycleTime = 0.0f;
        // Drawn once per start, so later loops of the cycle have no delay; a negative draw counts
        // as none.
        p.delayLeft = std::max(0.0f, p.main.startDelay.Evaluate());
        p.emitCarry = 0.0f;
        p.finishedEmitting = false;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& p) {
        p.playing = false;
        // Simulate returns early while paused, so without this the particles left by StopEmitting
        // would stay frozen.
        p.paused = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.particles.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.paused = true; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.particles.clear(); });
}

bool ParticleSystem::isEmitting() const {
    return playing && !paused && !finishedEmitting && emission.enabled;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // A full system drops the particle before anything is drawn, so the number of random draws
    // depends on how many particles are alive.
    if (static_cast<int>(particles.size()) >= main.maxParticles) return;
    Particle p;
    p.startLifetime = main.startLifetime.Evaluate();
    if (p.startLifetime <= 0.0f) return;
    p.remainingLifetime = p.startLifetime;
    const float speed = main.startSpeed.Evaluate();
    p.startSize = main.startSize.Evaluate();
    p.startColor = main.startColor.Evaluate();

    // Local +z is the direction for Point, Box and a disabled shape, which don't set their own.
    Vector3 pos(0, 0, 0), dir(0, 0, 1);
    if (shape.enabled) {
        switch (shape.shapeType) {
            case ShapeType::Point:
                break;
            case ShapeType::Sphere:
            case ShapeType::Hemisphere: {
                // Uniform z with a uniform azimuth spreads directions evenly over the sphere, and
                // r keeps dir at unit length. The start distance is uniform along the radius, so
                // particles are denser near the centre.
                float z = Random::Range(shape.shapeType == ShapeType::Hemisphere ? 0.0f : -1.0f, 1.0f);
                float az = Random::Range(0.0f, 2.0f * math::kPi);
                float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
                dir = {r * std::cos(az), r * std::sin(az), z};
                pos = dir * (shape.radius * Random::value());
                break;
            }
            case ShapeType::Cone: {
                // Points on the base disc fly outwards in proportion to how far out they start.
                float rr = std::sqrt(Random::value());
                float az = Random::Range(0.0f, 2.0f * math::kPi);
                Vector3 radial(std::cos(az), std::sin(az), 0.0f);
                // The square root in rr evens out the density over the disc: a draw of 0.25 gives
                // rr 0.5, so a quarter of the points fall within half the radius, which is a
                // quarter of the area.
                pos = radial * (rr * shape.radius);
                float tilt = rr * shape.angle * math::kDeg2Rad;
                dir = radial * std::sin(tilt) + Vector3(0, 0, std::cos(tilt));
                break;
            }
            case ShapeType::Box:
                pos = {Random::Range(-0.5f, 0.5f) * shape.boxSize.x,
                       Random::Range(-0.5f, 0.5f) * shape.boxSize.y,
                       Random::Range(-0.5f, 0.5f) * shape.boxSize.z};
                break;
        }
    }
    // World particles are converted once, at birth, so later movement of the object doesn't carry
    // them along.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    p.randomSeed = Random::NextUInt();
    particles.push_back(p);
}

void ParticleSystem::EmitOverTime(float from, float to) {
    if (!emission.enabled) return;
    float rate = std::max(0.0f, emission.rateOverTime.Evaluate());
    // The fraction is kept between calls: at rate 10 and steps of 1/60 s each adds about 0.167,
    // and the sixth emits one particle.
    emitCarry += rate * (to - from);
    // A small allowance keeps float sums such as 60 x (10 / 60) from losing a particle.
    int n = static_cast<int>(std::floor(emitCarry + 1e-4f));
    // The allowance can round up: a carry of 0.99995 emits one and would leave -0.00005 without
    // the clamp.
    emitCarry = std::max(0.0f, emitCarry - static_cast<float>(n));
    Emit(n);
    // Stretches exclude their start and include their end, so a burst at 0.5 fires in 0.4 to 0.5
    // and not again in 0.5 to 0.6. The cycle's first stretch includes its start, or a burst at 0
    // would be missed.
    const bool includeFrom = from <= 0.0f;
    for (const Burst& b : emission.bursts) {
        for (int k = 0; k < std::max(1, b.cycleCount); ++k) {
            float t = b.time + static_cast<float>(k) * b.repeatInterval;
            bool inside = includeFrom ? t >= from - kLifeEpsilon : t > from + kLifeEpsilon;
            if (inside && t <= to + kLifeEpsilon) Emit(b.count);
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    if (paused || dt <= 0.0f) return;
    Vector3 gravity = kGravity * main.gravityModifier;
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local)
        gravity = transform()->InverseTransformDirection(gravity);
    // Living particles go first, so those emitted below keep their full lifetime and start
    // position until the next step, and the dead free room under maxParticles.
    for (Particle& p : particles) {
        p.remainingLifetime -= dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    particles.erase(std::remove_if(particles.begin(), particles.end(),
                                   [](const Particle& p) { return p.remainingLifetime <= kLifeEpsilon; }),
                    particles.end());

    if (playing && !finishedEmitting) {
        float t = dt;
        if (delayLeft > 0.0f) {
            float used = std::min(delayLeft, t);
            delayLeft -= used;
            t -= used;
        }
        const float duration = std::max(0.0f, main.duration);
        // With duration 1, cycleTime 0.9 and a 0.3 s step, the passes cover 0.9 to 1.0, then 0 to
        // 0.2. A zero duration gets one pass, enough for bursts at 0, and then finishes even when
        // looping.
        for (int n = 0; n < kMaxCyclesPerStep && t > 0.0f && !finishedEmitting; ++n) {
            float from = cycleTime;
            float to = std::min(duration, cycleTime + t);
            EmitOverTime(from, to);
            t -= to - from;
            cycleTime = to;
            if (cycleTime >= duration - kLifeEpsilon) {
                if (main.loop && duration > 0.0f)
                    cycleTime = 0.0f;
                else
                    finishedEmitting = true;
            }
            // Late in a long cycle a remainder of the step can be too small to move the cycle
            // time on: every further pass would be this same empty stretch, up to the pass limit
            // each frame. With nothing drawn at random for the rate, those passes change nothing.
            const bool rateFixed =
                !emission.enabled || emission.rateOverTime.constantMin == emission.rateOverTime.constantMax;
            if (to == from && cycleTime == to && !finishedEmitting && rateFixed) break;
        }
    }
    if (playing && finishedEmitting && particles.empty()) playing = false;
}

int ParticleSystem::GetParticles(Particle* buffer, int size) const {
    if (!buffer || size <= 0) return 0;
    int n = std::min(size, static_cast<int>(particles.size()));
    std::copy(particles.begin(), particles.begin() + n, buffer);
    return n;
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out = particles;
    return static_cast<int>(out.size());
}

void ParticleSystem::SetParticles(const Particle* buffer, int count) {
    // A null buffer with count 0 is valid and clears the system.
    if (count < 0 || (count > 0 && !buffer)) {
        Log::Warning("ParticleSystem on '" + gameObject()->name +
                     "': SetParticles with no particles to set; ignored");
        return;
    }
    if (count > main.maxParticles) {
        Log::Warning("ParticleSystem on '" + gameObject()->name + "': SetParticles cut " +
                     std::to_string(count) + " particles to the maximum of " +
                     std::to_string(main.maxParticles));
        // A negative maxParticles would otherwise put the end of the copied range before its
        // start.
        count = std::max(0, main.maxParticles);
    }
    particles.assign(buffer, buffer + count);
    particles.erase(std::remove_if(particles.begin(), particles.end(),
                                   [](const Particle& p) { return p.remainingLifetime <= kLifeEpsilon; }),
                    particles.end());
}

}  // namespace snip
