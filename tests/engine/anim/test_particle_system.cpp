/*
 * Drives particle systems through a test world in steps of 1/60 s and checks emission, motion,
 * ageing, playback state, buffer access and repeatability. Most tests take a quiet system from the
 * fixture, change its settings, start it with Play or Emit, advance time and compare particle
 * counts. The expected counts follow from rate, lifetime and number of frames, so changing any of
 * these in a test changes the numbers after it. The last two tests build their systems themselves
 * because they need the play-on-awake default.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/particle_system.h"
#include "tests/support/world_fixture.h"

namespace snip::test {
namespace {

class ParticleTest : public WorldTest {
  protected:
    /// A system built with its settings in place before it wakes, not playing on its own.
    ParticleSystem* MakeSystem(const std::string& name, Transform* parent = nullptr) {
        // The build scope delays waking until EndBuild. Without it the system would wake inside
        // AddComponent, before playOnAwake is switched off, and start playing.
        world->BeginBuild();
        auto* ps = Make(name, parent)->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        // With no speed and a point shape the particles stay where they are born, so a test that
        // counts them needs no thought for motion.
        ps->main.startSpeed = 0.0f;
        ps->main.startLifetime = 1.0f;
        ps->shape.shapeType = ParticleSystem::ShapeType::Point;
        world->EndBuild();
        return ps;
    }
};

TEST_F(ParticleTest, EmitsAtItsRateAndKeepsASteadyCount) {
    ParticleSystem* ps = MakeSystem("HappyPS");
    ps->emission.rateOverTime = 10.0f;
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    std::vector<int> counts;
    for (int second = 0; second < 3; ++second) {
        // In each second after the first, ten new particles replace the ten whose one-second life
        // runs out, so the count stays level instead of growing to 20 and 30.
        AdvanceSeconds(1.0);
        counts.push_back(ps->particleCount());
    }
    EXPECT_EQ(counts, (std::vector<int>{10, 10, 10})) << "ten a second, each living one second";
}

// Late in a long cycle the cycle time is large and a frame's remainder too small to move it on;
// the rate must hold there as early on (a fixed rate and one drawn from a range).
TEST_F(ParticleTest, TheRateHoldsLateInALongCycle) {
    ParticleSystem* fixed = MakeSystem("clippings");
    fixed->main.duration = 1000.0f;
    fixed->emission.rateOverTime = 10.0f;
    ParticleSystem* ranged = MakeSystem("sparkles");
    ranged->main.duration = 1000.0f;
    ranged->emission.rateOverTime = MinMaxCurve(9.0f, 11.0f);
    fixed->Play();
    ranged->Play();
    // 300 s is 18000 frames but less than a third of the 1000 s cycle, so the cycle time never
    // wraps back to a small value.
    AdvanceSeconds(300.0);
    for (int second = 0; second < 3; ++second) {
        AdvanceSeconds(1.0);
        EXPECT_EQ(fixed->particleCount(), 10) << "second " << 300 + second;
        // A rate between 9 and 11 with a life of one second keeps about 9 to 11 particles alive;
        // the bounds leave one more on either side for where the second is cut.
        EXPECT_GE(ranged->particleCount(), 8) << "second " << 300 + second;
        EXPECT_LE(ranged->particleCount(), 12) << "second " << 300 + second;
    }
}

TEST_F(ParticleTest, AParticleMovesByItsVelocityAndDiesAfterItsLifetime) {
    ParticleSystem* ps = MakeSystem("spark");
    ps->emission.enabled = false;
    ps->main.startLifetime = 0.5f;
    ps->main.startSpeed = 2.0f;
    ps->main.startColor = Color::Red();
    ps->main.startSize = 0.25f;
    // Emit works with the emission module disabled and without Play, and the particle it makes
    // moves and ages from the next tick on.
    ps->Emit(1);
    // 15 frames are 0.25 s: at 2 units a second the particle has moved 0.5, and 0.25 s of its 0.5
    // s life remain.
    Tick(15);
    std::vector<ParticleSystem::Particle> p;
    ASSERT_EQ(ps->GetParticles(p), 1);
    EXPECT_NEAR(p[0].position.z, 0.5f, 1e-4f) << "2 units a second along the emitter's forward";
    EXPECT_NEAR(p[0].remainingLifetime, 0.25f, 1e-4f);
    EXPECT_EQ(p[0].startColor, Color::Red());
    EXPECT_EQ(p[0].startSize, 0.25f);
    // This reaches frame 29, one step before the end of the 0.5 s life; the single tick after it
    // is frame 30 and ends the particle.
    Tick(14);
    EXPECT_EQ(ps->particleCount(), 1);
    Tick();
    EXPECT_EQ(ps->particleCount(), 0) << "gone after 30 frames of 1/60 s";
}

TEST_F(ParticleTest, StopLetsParticlesFinishUnlessClearedAndPauseFreezes) {
    ParticleSystem* ps = MakeSystem("hairPS");
    ps->emission.rateOverTime = 60.0f;
    ps->Play();
    // 60 a second is one particle per frame, and none has reached its life of 60 frames yet, so 30
    // are alive.
    Tick(30);
    const int alive = ps->particleCount();
    ASSERT_EQ(alive, 30);

    ps->Pause();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isPaused());
    // 120 frames are twice the lifetime, so if particles aged while paused, none would be left.
    Tick(120);
    EXPECT_EQ(ps->particleCount(), alive) << "paused particles neither age nor die";
    ps->Play();
    EXPECT_TRUE(ps->isPlaying()) << "Play resumes a paused system";

    ps->Stop();
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->isEmitting());
    // The particle emitted in frame k (1..30) has aged 30 - k frames; 40 more end those with k <= 10.
    Tick(40);
    EXPECT_EQ(ps->particleCount(), alive - 10) << "stopped: no new ones, the old ones die on time";
    ps->Play();
    Tick(5);
    // The plain Stop above left living particles to finish; this mode removes them at once, with
    // no tick in between.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, NonLoopingBurstsEndThePlayAfterTheDurationAndTheLastParticle) {
    ParticleSystem* ps = MakeSystem("ConfettiPS");
    ps->main.loop = false;
    ps->main.duration = 1.0f;
    ps->main.startLifetime = 1.5f;
    ps->emission.rateOverTime = 0.0f;
    // A burst is given as time, count, number of cycles and interval. The first gives 5 particles
    // once at the start; the second gives 3 at 0.5 s and 3 more at 0.75 s, 11 in all.
    ps->emission.bursts = {{0.0f, 5, 1, 0.01f}, {0.5f, 3, 2, 0.25f}};
    ps->Play();
    Tick();
    EXPECT_EQ(ps->particleCount(), 5);
    Tick(29);
    EXPECT_EQ(ps->particleCount(), 8) << "second burst at 0.5 s";
    Tick(15);
    EXPECT_EQ(ps->particleCount(), 11) << "its repeat 0.25 s later";
    // This is frame 91. The first five were born in frame 1 and live 90 frames, so they have just
    // gone, while the two groups of three remain. The 1 s duration ended at frame 60, which is why
    // the system still plays but no longer emits.
    Tick(46);
    EXPECT_EQ(ps->particleCount(), 6) << "the first five, born in frame 1, died 1.5 s later";
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting()) << "the duration is over";
    // The last three were born at 0.75 s and end at 2.25 s; this runs to about 2.5 s, past that
    // point.
    AdvanceSeconds(1.0);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying()) << "a one-shot effect ends with its last particle";
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, SetParticlesWritesBackWhatGetParticlesRead) {
    ParticleSystem* ps = MakeSystem("coinPS");
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->main.maxParticles = 8;
    ps->transform()->SetPosition({1, 2, 3});
    ps->emission.enabled = false;
    ps->Emit(5);
    std::vector<ParticleSystem::Particle> buffer(static_cast<size_t>(ps->main.maxParticles));
    // The return value is the number of entries written, here 5 of 8; the entries behind it are
    // not live particles and must not be used.
    int n = ps->GetParticles(buffer.data(), static_cast<int>(buffer.size()));
    ASSERT_EQ(n, 5);
    EXPECT_EQ(buffer[0].position, Vector3(1, 2, 3)) << "world space starts at the emitter";
    // Pull every particle toward a target, as the coin flight does, and write them back.
    for (int i = 0; i < n; ++i)
        buffer[static_cast<size_t>(i)].position = {10.0f + static_cast<float>(i), 0, 0};
    // Zero life marks the particle for removal, so writing five back leaves four, in their old
    // order.
    buffer[4].remainingLifetime = 0.0f;
    ps->SetParticles(buffer.data(), n);
    std::vector<ParticleSystem::Particle> back;
    ASSERT_EQ(ps->GetParticles(back), 4) << "a particle written with no life left dies";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(back[static_cast<size_t>(i)].position, Vector3(10.0f + static_cast<float>(i), 0, 0));
    EXPECT_EQ(ps->GetParticles(buffer.data(), 2), 2) << "a short buffer gets what fits";

    // Twelve copies exceed maxParticles of 8: the surplus is dropped and a warning is logged.
    std::vector<ParticleSystem::Particle> many(12, back[0]);
    ps->SetParticles(many);
    EXPECT_EQ(ps->particleCount(), 8);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "to the maximum of 8"));
    // A null array with a count of 3 is ignored as a whole, so the eight particles from the call
    // before stay.
    ps->SetParticles(nullptr, 3);
    EXPECT_EQ(ps->particleCount(), 8) << "bad input changes nothing";
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
    // Each run builds its own world, so its random numbers start from the seed and owe nothing to
    // the fixture's world or an earlier run. Direction, speed and colour are all left to chance,
    // which gives the seed something to decide.
    auto run = [](uint32_t seed) {
        WorldOptions o;
        o.seed = seed;
        World w(o);
        w.BeginBuild();
        auto* ps = w.CreateGameObject("spray")->AddComponent<ParticleSystem>();
        ps->shape.shapeType = ParticleSystem::ShapeType::Cone;
        ps->main.startSpeed = MinMaxCurve(1.0f, 3.0f);
        ps->main.startColor = MinMaxGradient(Color::Red(), Color::Blue());
        ps->emission.rateOverTime = 30.0f;
        // No Play call is needed: the system plays on awake by default, and EndBuild wakes it with
        // the settings above in place.
        w.EndBuild();
        w.StepFrames(40);
        std::vector<ParticleSystem::Particle> out;
        // The particles are copied out because the world, and the system with it, ends when the
        // lambda returns.
        ps->GetParticles(out);
        return out;
    };
    auto a = run(7), b = run(7), c = run(8);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (size_t i = 0; i < a.size(); ++i) {
        // The comparison is exact, without a tolerance: equal seeds must repeat the same
        // calculations, not merely come close.
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].velocity, b[i].velocity);
        EXPECT_EQ(a[i].startColor, b[i].startColor);
    }
    EXPECT_NE(a[0].velocity, c[0].velocity) << "another seed, other particles";
}

TEST_F(ParticleTest, ActivationPlaysOnAwakeAndDeactivationClears) {
    world->BeginBuild();
    GameObject* fx = Make("SparklePS");
    auto* parent = fx->AddComponent<ParticleSystem>();
    parent->main.startLifetime = 5.0f;
    auto* child = Make("glow", fx->transform())->AddComponent<ParticleSystem>();
    child->main.playOnAwake = false;
    world->EndBuild();
    EXPECT_TRUE(parent->isPlaying()) << "plays on awake";
    EXPECT_FALSE(child->isPlaying());
    // The parent has been playing since it woke, which did not start the child. Stopping it first
    // lets the next Play begin from a stopped state and start both.
    parent->Stop();
    parent->Play();
    EXPECT_TRUE(child->isPlaying()) << "Play reaches child systems";
    Tick(30);
    EXPECT_GT(parent->particleCount(), 0);
    // Deactivation acts at once, without a tick: it stops the system and drops its particles,
    // although they had a life of 5 s.
    fx->SetActive(false);
    EXPECT_EQ(parent->particleCount(), 0);
    EXPECT_TRUE(parent->isStopped());
    fx->SetActive(true);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying()) << "only the systems that play on awake start again";
}

}  // namespace
}  // namespace snip::test
