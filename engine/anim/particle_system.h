#pragma once
// A particle system: emits particles over time and in bursts while it plays, moves them by their
// velocity (and gravity) and lets them die when their lifetime is over. Simulated after Update by
// the animation system, with the one seeded random generator, so a seed reproduces every particle.
//
// States: Play starts (or resumes) it; a stopped system emits nothing; a paused one is frozen.
// isPlaying is true from Play until Stop, or for a non-looping system until its duration is over
// and its last particle has died. Stop(StopEmitting) lets the living particles finish; Stop
// (StopEmittingAndClear) removes them. Play, Stop, Pause and Clear act on child systems too
// unless told otherwise. Deactivating the object stops and clears it; playOnAwake systems start
// again when it is activated.
//
// Positions are in the simulation space: world space for World, the system's local space for
// Local. GetParticles and SetParticles read and write the living particles in that space.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace snip {

/// A value drawn uniformly between two constants at each emission (the same value when equal).
struct MinMaxCurve {
    float constantMin = 0.0f;
    float constantMax = 0.0f;
    MinMaxCurve() = default;
    MinMaxCurve(float constant)
        : constantMin(constant), constantMax(constant) {}  // NOLINT: reads like a constant
    MinMaxCurve(float min, float max) : constantMin(min), constantMax(max) {}
    /// The single value (the upper one when a range).
    float constant() const { return constantMax; }
    float Evaluate() const;
};

/// A colour drawn between two colours at each emission (one colour when equal).
struct MinMaxGradient {
    Color colorMin = Color::White();
    Color colorMax = Color::White();
    MinMaxGradient() = default;
    MinMaxGradient(Color c) : colorMin(c), colorMax(c) {}  // NOLINT: reads like a colour
    MinMaxGradient(Color a, Color b) : colorMin(a), colorMax(b) {}
    Color color() const { return colorMax; }
    Color Evaluate() const;
};

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem : public Behaviour {
  public:
    /// One living particle.
    struct Particle {
        Vector3 position{0, 0, 0};
        Vector3 velocity{0, 0, 0};
        Color startColor = Color::White();
        float startSize = 1.0f;
        float startLifetime = 1.0f;
        /// Seconds left; the particle dies when it reaches 0.
        float remainingLifetime = 1.0f;
        /// The particle's own random seed (renderers vary sprites and spin with it).
        uint32_t randomSeed = 0;
    };

    struct MainModule {
        /// Seconds of one emission cycle.
        float duration = 5.0f;
        bool loop = true;
        bool playOnAwake = true;
        MinMaxCurve startDelay{0.0f};
        MinMaxCurve startLifetime{5.0f};
        MinMaxCurve startSpeed{5.0f};
        MinMaxCurve startSize{1.0f};
        MinMaxGradient startColor{Color::White()};
        /// Multiplies the world gravity (0, -9.81, 0).
        float gravityModifier = 0.0f;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        int maxParticles = 1000;
        /// Simulate with unscaled time (a paused game still shows its effects).
        bool useUnscaledTime = false;
    };
    struct Burst {
        /// Seconds into the cycle.
        float time = 0.0f;
        int count = 10;
        /// How many times it fires per cycle, repeatInterval apart.
        int cycleCount = 1;
        float repeatInterval = 0.01f;
    };
    struct EmissionModule {
        bool enabled = true;
        /// Particles per second.
        MinMaxCurve rateOverTime{10.0f};
        std::vector<Burst> bursts;
    };
    enum class ShapeType { Point, Sphere, Hemisphere, Cone, Box };
    struct ShapeModule {
        bool enabled = true;
        ShapeType shapeType = ShapeType::Cone;
        float radius = 1.0f;
        /// Opening half-angle of the cone in degrees.
        float angle = 25.0f;
        Vector3 boxSize{1, 1, 1};
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;

    /// Starts or resumes playing (and the children's, when asked).
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    /// Removes every living particle.
    void Clear(bool withChildren = true);
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    /// Advances the simulation by `dt` seconds (the animation system calls it each frame).
    void Simulate(float dt);

    bool isPlaying() const { return playing && !paused; }
    bool isPaused() const { return paused; }
    /// Neither playing nor paused (particles of a StopEmitting stop may still be alive).
    bool isStopped() const { return !playing && !paused; }
    /// Playing and still inside its emission time.
    bool isEmitting() const;
    int particleCount() const { return static_cast<int>(particles.size()); }
    /// Seconds into the current cycle.
    float time() const { return cycleTime; }

    /// Copies up to `size` living particles into `buffer`; returns how many were copied.
    int GetParticles(Particle* buffer, int size) const;
    /// Resizes `out` to the living particles and copies them.
    int GetParticles(std::vector<Particle>& out) const;
    /// Replaces the living particles by the first `count` of `buffer` (those with no lifetime left
    /// die at once); more than maxParticles are cut with a warning.
    void SetParticles(const Particle* buffer, int count);
    void SetParticles(const std::vector<Particle>& buffer) {
        SetParticles(buffer.data(), static_cast<int>(buffer.size()));
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    template <typename Fn>
    void ForSelfAndChildren(bool withChildren, Fn fn);
    void EmitOne();
    void EmitOverTime(float from, float to);

    std::vector<Particle> particles;
    bool playing = false;
    bool paused = false;
    float cycleTime = 0.0f;
    float delayLeft = 0.0f;
    float emitCarry = 0.0f;
    bool finishedEmitting = false;
};

}  // namespace snip
