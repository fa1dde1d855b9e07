/*
 * Steps single tweens through a world with frames of 1/60 s and checks values, callbacks and
 * lifetime. A tween takes its first step in the frame after its creation, or reads its start value
 * when its delay ends, and lands on the exact end value in the frame its duration is reached. It
 * then runs its step, complete and kill callbacks in that order and ends. Handles outlive their
 * tweens and even the world, and later calls through them do nothing. Some tests loop over cases
 * in one running world, so they count frames from a stored start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tweens.h"
#include "tests/support/world_fixture.h"

namespace snip::test {
namespace {

class TweenTest : public WorldTest {
protected:
    Transform* T(const std::string& name = "t") { return Make(name)->transform(); }
    int64_t Frame() const { return world->FrameCount(); }
    int Active() { return world->GetSystem<TweenSystem>().ActiveCount(); }
};

// Makes a tween in its first Update and records where the target stands in each LateUpdate.
class MovesInUpdate : public Behaviour {
public:
    std::vector<float> seen;
    void Update() override {
        // 60 units over 60 frames make one unit per frame, so each recorded position equals the
        // number of steps taken so far.
        if (Time::frameCount() == 1) Tweens::LocalMoveX(transform(), 60.0f, 1.0f).SetEase(Ease::Linear);
    }
    void LateUpdate() override { seen.push_back(transform()->localPosition().x); }
};

TEST_F(TweenTest, EndValueIsExactOnTheFrameTheDurationIsReached) {
    const struct {
        float duration;
        int64_t frames;
    } cases[] = {{0.5f, 30}, {1.0f, 60}, {2.5f, 150}, {1.0f / 60.0f, 1}};
    for (const auto& c : cases) {
        Transform* t = T();
        t->SetPosition({0.3f, 0.7f, -1.9f});  // a start from which interpolation alone misses the end
        const Vector3 end{1.1f, -2.3f, 3.7f};
        int64_t completedAt = -1;
        const int64_t begin = Frame();
        Tween tw = Tweens::Move(t, end, c.duration).OnComplete([&] { completedAt = Frame(); });
        // The frame count is the duration times 60. The last case ends in its very first frame, so
        // it ticks zero times before the check that the end is not yet reached.
        Tick(static_cast<int>(c.frames) - 1);
        EXPECT_NE(t->position(), end) << c.duration;
        EXPECT_TRUE(tw.IsActive());
        Tick();
        EXPECT_EQ(t->position(), end) << "exact end value after " << c.duration << " s";
        EXPECT_EQ(completedAt, begin + c.frames) << c.duration;
        EXPECT_FALSE(tw.IsActive());
    }
}

TEST_F(TweenTest, FirstStepIsInTheFrameAfterCreation) {
    auto* m = Make("m")->AddComponent<MovesInUpdate>();
    Tick(3);
    ASSERT_EQ(m->seen.size(), 3u);
    EXPECT_EQ(m->seen[0], 0.0f) << "made in frame 1's Update, it has not moved by its LateUpdate";
    EXPECT_NEAR(m->seen[1], 1.0f, 1e-4f);
    EXPECT_NEAR(m->seen[2], 2.0f, 1e-4f);
}

TEST_F(TweenTest, CallbacksRunInOrderAndTheDefaultEaseIsOutQuad) {
    std::vector<std::string> calls;
    float v = 0.0f;
    Tween tw = Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
                   .OnStart([&] { calls.push_back("start@" + std::to_string(Frame())); })
                   .OnUpdate([&] { calls.push_back("update"); })
                   .OnStepComplete([&] { calls.push_back("step"); })
                   .OnComplete([&] { calls.push_back("complete"); })
                   .OnKill([&] { calls.push_back("kill"); });
    Tick(30);
    // Half the time with OutQuad gives 1 - 0.5 * 0.5 = 0.75, where a linear tween would stand at
    // 0.5.
    EXPECT_NEAR(v, 0.75f, 1e-4f);
    EXPECT_NEAR(tw.Elapsed(), 0.5f, 1e-4f);
    Tick(30);
    // One start, 60 updates, then step, complete and kill once each make 64.
    ASSERT_EQ(calls.size(), 64u);
    EXPECT_EQ(calls.front(), "start@1");
    EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
              (std::vector<std::string>{"update", "step", "complete", "kill"}));
    // The handle outlives the tween: calls are ignored and queries read as ended.
    tw.Kill(true);
    tw.Complete();
    tw.SetEase(Ease::Linear).SetLoops(3).Play();
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    EXPECT_EQ(calls.size(), 64u);
    EXPECT_EQ(Active(), 0);
}

TEST_F(TweenTest, DelayedTweenReadsItsStartWhenTheDelayEnds) {
    Transform* t = T();
    int64_t startedAt = -1;
    Tweens::LocalMove(t, {10, 0, 0}, 1.0f)
        .SetDelay(0.5f)
        .SetEase(Ease::Linear)
        .OnStart([&] { startedAt = Frame(); });
    Tick(10);
    EXPECT_EQ(t->localPosition().x, 0.0f) << "nothing moves during the delay";
    t->SetLocalPosition({4, 0, 0});  // someone else moves it before the tween starts
    // Frames 10 to 30 use up the rest of the delay. The start is read there as 4, so frame 60
    // stands at 4 + 3 = 7 and frame 90 at 10; a start read at creation would give 5 at frame 60.
    Tick(20);
    EXPECT_EQ(startedAt, 30);
    Tick(30);
    EXPECT_NEAR(t->localPosition().x, 7.0f, 1e-4f) << "halfway from where it stood at the start";
    Tick(29);
    EXPECT_NE(t->localPosition().x, 10.0f);
    Tick();
    EXPECT_EQ(t->localPosition().x, 10.0f);
}

TEST_F(TweenTest, LoopsEndWhereTheirTypeSays) {
    const struct {
        int loops;
        LoopType type;
        float atFrame45;  // 0.75 s into loops of 0.5 s, linear
        float end;
        int64_t endFrame;
    } cases[] = {
        {2, LoopType::Yoyo, 0.5f, 0.0f, 60},       {3, LoopType::Yoyo, 0.5f, 1.0f, 90},
        {2, LoopType::Restart, 0.5f, 1.0f, 60},    {3, LoopType::Incremental, 1.5f, 3.0f, 90},
    };
    // At frame 45 one loop and half of the next are done: Yoyo is halfway back at 0.5, Restart
    // halfway up again at 0.5, and Incremental stands at 1 + 0.5 because each loop begins where
    // the last one ended. An even number of Yoyo loops therefore ends at the start value and an
    // odd number at the end value.
    for (const auto& c : cases) {
        float v = 0.0f;
        int steps = 0, completes = 0;
        const int64_t begin = Frame();
        Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        Tick(29);
        EXPECT_NEAR(v, 29.0f / 30.0f, 1e-4f) << "the first loop goes there";
        Tick(16);
        EXPECT_NEAR(v, c.atFrame45, 1e-4f) << c.loops;
        // 45 frames have passed, so this stops one frame before the end: for 60 it ticks 14 and
        // reaches 59.
        Tick(static_cast<int>(c.endFrame - 46));
        EXPECT_EQ(completes, 0);
        Tick();
        EXPECT_EQ(Frame(), begin + c.endFrame);
        EXPECT_EQ(v, c.end) << c.loops << " loops end exactly";
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, EndlessYoyoPulsesUntilKilled) {
    Transform* t = T();
    int completes = 0, kills = 0;
    Tween pulse = Tweens::Scale(t, 1.1f, 0.3f)
                      .SetLoops(-1, LoopType::Yoyo)
                      .OnComplete([&] { ++completes; })
                      .OnKill([&] { ++kills; });
    float lo = 10.0f, hi = -10.0f;
    for (int i = 0; i < 600; ++i) {
        Tick();
        lo = std::min(lo, t->localScale().x);
        hi = std::max(hi, t->localScale().x);
    }
    EXPECT_TRUE(pulse.IsPlaying());
    // 600 frames are 10 s, and 10 / 0.3 gives 33 whole loops with the next one under way.
    EXPECT_EQ(pulse.CompletedLoops(), 33);
    EXPECT_EQ(pulse.Duration(), -1.0f);
    EXPECT_NEAR(lo, 1.0f, 1e-5f);
    EXPECT_NEAR(hi, 1.1f, 1e-5f);
    // The checks above show that both ends are reached; these tighter ones allow almost no
    // overshoot past them.
    EXPECT_GE(lo, 1.0f - 1e-6f);
    EXPECT_LE(hi, 1.1f + 1e-6f);
    const float before = t->localScale().x;
    EXPECT_TRUE(Tweens::IsTweening(t));
    EXPECT_EQ(Tweens::Kill(t), 1);
    Tick(5);
    EXPECT_EQ(t->localScale().x, before);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(Tweens::IsTweening(t));
}

TEST_F(TweenTest, KillByTargetWithOrWithoutCompleting) {
    const struct {
        bool byObject;
        bool complete;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        Transform* t = T("moved");
        Transform* other = T("other");
        int completes = 0, kills = 0;
        Tweens::LocalMoveY(t, 2.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
        Tween untouched = Tweens::LocalMoveY(other, 2.0f, 1.0f);
        Tick(30);
        Object* target = c.byObject ? static_cast<Object*>(t->gameObject()) : t;
        EXPECT_TRUE(Tweens::IsTweening(target));
        EXPECT_EQ(Tweens::Kill(target, c.complete), 1);
        EXPECT_FALSE(Tweens::IsTweening(target));
        // With complete set the value jumps to the end and OnComplete runs; without it the value
        // stays where half the time put it. OnKill runs once in both cases.
        if (c.complete) {
            EXPECT_EQ(t->localPosition().y, 2.0f);
        } else {
            EXPECT_NEAR(t->localPosition().y, 1.0f, 1e-4f);
        }
        EXPECT_EQ(completes, c.complete ? 1 : 0);
        EXPECT_EQ(kills, 1);
        EXPECT_TRUE(untouched.IsActive()) << "other targets keep their tweens";
        untouched.Kill();
    }
    EXPECT_EQ(Tweens::Kill(static_cast<Object*>(nullptr)), 0);
}

TEST_F(TweenTest, DestroyedTargetOrLinkEndsTheTweenSilently) {
    // The second pass destroys a linked owner while the target lives on, so the link alone must
    // end the tween.
    for (bool viaLink : {false, true}) {
        GameObject* target = Make("target");
        GameObject* owner = Make("owner");
        int updates = 0, completes = 0, kills = 0;
        Tween tw = Tweens::LocalMoveX(target->transform(), 5.0f, 1.0f)
                       .OnUpdate([&] { ++updates; })
                       .OnComplete([&] { ++completes; })
                       .OnKill([&] { ++kills; });
        if (viaLink) tw.SetLink(owner);
        Tick(10);
        world->Destroy(viaLink ? owner : target);
        Tick();  // destroyed at the end of this frame
        // Taken after the frame of destruction, since the tween may still update in it.
        const int updatesAtDeath = updates;
        Tick(60);
        EXPECT_EQ(updates, updatesAtDeath);
        EXPECT_EQ(completes, 0);
        EXPECT_EQ(kills, 0) << "no callback reaches a destroyed object";
        EXPECT_FALSE(tw.IsActive());
        tw.Complete();
        tw.Kill(true);
        EXPECT_EQ(completes, 0);
        EXPECT_EQ(Active(), 0);
        if (viaLink) world->Destroy(target);
    }
}

TEST_F(TweenTest, HandleStaysSafeAfterTheWorldEnds) {
    Tween tw = Tweens::LocalMoveX(T(), 5.0f, 1.0f);
    Tick(3);
    // Takes the tween away with its world while the handle stays; each call below has to notice
    // that and not reach into freed memory.
    world.reset();
    EXPECT_FALSE(tw.IsActive());
    tw.Kill(true);
    tw.SetDelay(1.0f);
    EXPECT_EQ(tw.Elapsed(), 0.0f);
    world = std::make_unique<World>();
}

TEST_F(TweenTest, RotationShortestWayOrBeyond360) {
    const struct {
        RotateMode mode;
        Vector3 to;
        float halfwayZ;   // local z angle after half the time, 0..360
        float endZ;
    } cases[] = {
        {RotateMode::Fast, {0, 0, 270}, 315.0f, 270.0f},          // -90 the short way
        {RotateMode::FastBeyond360, {0, 0, 270}, 135.0f, 270.0f}, // +270 as written
        {RotateMode::FastBeyond360, {0, 0, 360}, 180.0f, 0.0f},   // a full turn
        {RotateMode::Fast, {0, 0, 360}, 0.0f, 0.0f},              // already there
        {RotateMode::FastBeyond360, {0, 0, -100}, 310.0f, 260.0f},
    };
    // The last case goes below zero: half of -100 is -50, read back as 310, and the end is read
    // back as 260.
    for (const auto& c : cases) {
        Transform* t = T();
        Tweens::LocalRotate(t, c.to, 1.0f, c.mode).SetEase(Ease::Linear);
        Tick(30);
        // Angles are compared by their shortest difference, since 359.99 and 0 degrees are nearly
        // the same rotation.
        EXPECT_NEAR(math::DeltaAngle(t->localEulerAngles().z, c.halfwayZ), 0.0f, 1e-2f) << c.to.z;
        Tick(30);
        EXPECT_NEAR(math::DeltaAngle(t->localEulerAngles().z, c.endZ), 0.0f, 1e-3f) << c.to.z;
        EXPECT_NEAR(math::Angle(t->localRotation(), math::Euler(c.to)), 0.0f, 1e-2f);
    }
}

TEST_F(TweenTest, WorldRotationAndFullTurnsRestartingEndlessly) {
    Transform* parent = T("parent");
    // The turned parent separates world from local: a world angle of 180 under a parent at 90
    // needs a local angle of 90.
    parent->SetLocalEulerAngles({0, 90, 0});
    Transform* child = Make("child", parent)->transform();
    Tweens::Rotate(child, {0, 180, 0}, 1.0f).SetEase(Ease::Linear);
    Transform* rays = T("rays");
    Tween spin = Tweens::LocalRotate(rays, {0, 0, 360}, 3.0f, RotateMode::FastBeyond360)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, LoopType::Restart);
    Tick(60);
    EXPECT_NEAR(math::Angle(child->rotation(), math::Euler(0, 180, 0)), 0.0f, 1e-2f);
    EXPECT_NEAR(math::DeltaAngle(child->localEulerAngles().y, 90.0f), 0.0f, 1e-2f);
    Tick(210);  // 4.5 s: half way through the second turn
    EXPECT_NEAR(math::DeltaAngle(rays->localEulerAngles().z, 180.0f), 0.0f, 1e-2f);
    EXPECT_EQ(spin.CompletedLoops(), 1);
}

TEST_F(TweenTest, ShakeStaysWithinStrengthFadesAndEndsAtTheStart) {
    Transform* cam = T("cam");
    // A start away from zero tells a return to the start from a reset to zero.
    cam->SetLocalEulerAngles({10, 20, 5});
    const Quaternion start = cam->localRotation();
    const Vector3 startEuler = cam->localEulerAngles();
    const float strength = 4.0f;
    Tween shake = Tweens::ShakeRotation(cam, 0.5f, strength, 10, 90.0f, true);
    float firstHalf = 0.0f, lastTenth = 0.0f;
    for (int i = 1; i <= 30; ++i) {
        Tick();
        const Vector3 e = cam->localEulerAngles();
        float worst = 0.0f;
        for (int axis = 0; axis < 3; ++axis) worst = std::max(worst, std::abs(math::DeltaAngle(startEuler[axis], e[axis])));
        EXPECT_LE(worst, strength + 1e-3f) << "frame " << i;
        if (i <= 15) firstHalf = std::max(firstHalf, worst);
        // Frames 27 to 29 are the last part with motion; at frame 30 the start rotation is already
        // back.
        if (i >= 27 && i < 30) lastTenth = std::max(lastTenth, worst);
    }
    // Needed because a camera that never moved would also stay within the strength.
    EXPECT_GT(firstHalf, strength * 0.3f) << "it does shake";
    EXPECT_LT(lastTenth, firstHalf) << "and fades out";
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(cam->localRotation(), start) << "the exact start rotation comes back";
}

TEST_F(TweenTest, ShakesAndPunchesRepeatWithTheSeedAndReturnHome) {
    // Each run builds a new world from the seed, which replaces the fixture's world and ends its
    // objects; the path is kept as plain values and outlives them.
    auto run = [&](uint32_t seed) {
        world = std::make_unique<World>(WorldOptions{seed});
        Transform* t = T();
        t->SetLocalPosition({1, 2, 3});
        Tweens::ShakePosition(t, 0.4f, 0.5f);
        Transform* p = T("punched");
        Tweens::PunchScale(p, {0.3f, 0.3f, 0.3f}, 0.5f, 6);
        std::vector<Vector3> path;
        float punchMax = 0.0f;
        // 30 frames cover both effects, 24 for the shake and 30 for the punch, so the checks after
        // the loop see them ended.
        for (int i = 0; i < 30; ++i) {
            Tick();
            path.push_back(t->localPosition());
            punchMax = std::max(punchMax, p->localScale().x);
        }
        EXPECT_EQ(t->localPosition(), Vector3(1, 2, 3));
        EXPECT_EQ(p->localScale(), Vector3(1, 1, 1));
        EXPECT_GT(punchMax, 1.1f);
        return path;
    };
    const auto a = run(7), b = run(7), c = run(8);
    // Only the shake's path is returned, so the seeds are compared on that and not on the punch.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(TweenTest, TimeScaleStopsScaledTweensButNotIndependentOnes) {
    float scaled = 0.0f, independent = 0.0f;
    world->SetTimeScale(0.0f);
    Tweens::To<float>([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f);
    // SetUpdate(true) takes this tween off the scaled clock, so it ends in 60 frames while the
    // world's time stands still.
    Tweens::To<float>([&] { return independent; }, [&](float v) { independent = v; }, 1.0f, 1.0f).SetUpdate(true);
    Tick(60);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(independent, 1.0f);
    world->SetTimeScale(2.0f);
    Tick(30);
    EXPECT_EQ(scaled, 1.0f);
}

TEST_F(TweenTest, RelativeFromPauseAndCompleteFromItsOwnCallback) {
    Transform* a = T("relative");
    a->SetLocalPosition({1, 0, 0});
    // SetRelative makes 2 an offset, so the end is 1 + 2 = 3.
    Tweens::LocalMoveX(a, 2.0f, 0.5f).SetRelative();

    Transform* b = T("from");
    // The given 0 becomes the start and the present scale 1 the end.
    Tweens::Scale(b, 0.0f, 0.5f).From();
    EXPECT_EQ(b->localScale(), Vector3(0, 0, 0)) << "From sends the target to the given value at once";

    float paused = 0.0f;
    Tween p = Tweens::To<float>([&] { return paused; }, [&](float v) { paused = v; }, 1.0f, 0.5f).SetEase(Ease::Linear);

    float own = 0.0f;
    int ownCompletes = 0, ownUpdates = 0;
    // Declared before it is assigned, because the update callback refers to it and calls Complete
    // through it.
    Tween self;
    self = Tweens::To<float>([&] { return own; }, [&](float v) { own = v; }, 9.0f, 5.0f)
               .OnUpdate([&] {
                   // Ends a 300-frame tween from inside its own update at the fifth call. The
                   // counter equals 5 only once, so Complete is asked for once.
                   if (++ownUpdates == 5) self.Complete();
               })
               .OnComplete([&] { ++ownCompletes; });

    Tick(10);
    p.Pause();
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_TRUE(p.IsActive());
    Tick(20);
    // 10 of 30 frames were done before the pause, and the 20 paused ones add nothing.
    EXPECT_NEAR(paused, 1.0f / 3.0f, 1e-4f);
    p.Play();
    Tick(20);
    EXPECT_EQ(paused, 1.0f);
    EXPECT_EQ(a->localPosition().x, 3.0f);
    EXPECT_EQ(b->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(own, 9.0f);
    EXPECT_EQ(ownCompletes, 1);
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenTest, FadeChangesOnlyAlphaAndColourEndsExact) {
    Color c{0.2f, 0.4f, 0.6f, 1.0f};
    Transform* owner = T("image");
    Tweens::Fade(owner, [&] { return c; }, [&](Color v) { c = v; }, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tick(30);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    c.r = 0.9f;  // a colour change by someone else survives the fade
    Tick(30);
    // The new red is kept because the fade works on the current colour and changes alpha alone.
    EXPECT_EQ(c, Color(0.9f, 0.4f, 0.6f, 0.0f));
    Tweens::Color(owner, [&] { return c; }, [&](Color v) { c = v; }, Color::Yellow(), 0.25f);
    Tick(15);
    EXPECT_EQ(c, Color::Yellow());
}

TEST_F(TweenTest, BadInputIsRefusedWithAWarning) {
    EXPECT_FALSE(Tweens::Move(nullptr, {1, 1, 1}, 1.0f).IsActive());
    EXPECT_FALSE(Tweens::To<float>(nullptr, [](float) {}, 1.0f, 1.0f).IsActive());
    float v = 0.0f;
    // With no duration and endless loops no amount of time would finish it, so it is warned about
    // and ended after one frame at the end value.
    Tween zero = Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 4.0f, 0.0f).SetLoops(-1);
    Tween negative = Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 4.0f, -1.0f);
    Tick();
    EXPECT_EQ(v, 4.0f);
    // Both tweens write v, so only the handles show that each of them ended.
    EXPECT_FALSE(zero.IsActive());
    EXPECT_FALSE(negative.IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no transform"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "getter and a setter"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "loop forever"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "negative"));
}

}  // namespace
}  // namespace snip::test
