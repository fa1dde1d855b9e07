/*
 * Checks the easing functions and keyed curves first as plain functions of time, then as the shape
 * of running tweens. A tween passes its progress through the ease or curve and blends from start
 * to end value by the result, so a curve's last value decides where the tween stops. The tween
 * tests run at 60 frames a second, so Tick(15) is a quarter of a one-second tween.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/tween/animation_curve.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "tests/support/world_fixture.h"

namespace snip::test {
namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(Eases, KnownPoints) {
    // OutBounce is sampled once in each of its four arcs; at 0.2 the first gives 7.5625 * 0.04 =
    // 0.3025. InOutQuad and InOutCubic get a point in each half: InOutQuad gives 2 * 0.0625 =
    // 0.125 at 0.25 and 1 - 0.125 at 0.75.
    const EaseCase cases[] = {
        {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},          {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.75f, 0.875f},     {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},   {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InSine, 0.5f, 0.2928932f},    {Ease::OutSine, 0.5f, 0.7071068f},    {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InOutSine, 0.5f, 0.5f},       {Ease::OutBounce, 0.2f, 0.3025f},     {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.8f, 0.94f},      {Ease::OutBounce, 0.95f, 0.98453125f}, {Ease::OutBack, 0.25f, 0.8174097f},
        {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::OutBack, 0.75f, 1.0641366f},
    };
    for (const EaseCase& c : cases)
        EXPECT_NEAR(Eases::Evaluate(c.ease, c.t), c.expected, 2e-6f) << Eases::Name(c.ease) << " at " << c.t;
}

TEST(Eases, EveryEaseRunsFromZeroToOne) {
    // Walks the enum by number up to InOutElastic, so the values must run without gaps from zero,
    // and an ease placed after it needs a new bound.
    for (int i = 0; i <= static_cast<int>(Ease::InOutElastic); ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_EQ(Eases::Evaluate(e, 0.0f), 0.0f) << Eases::Name(e);
        EXPECT_EQ(Eases::Evaluate(e, 1.0f), 1.0f) << Eases::Name(e);
        // An ease can be exact at the ends only because they are special cases; a sample just
        // beside each end shows that its formula arrives there too.
        EXPECT_NEAR(Eases::Evaluate(e, 1.0f - 1e-4f), 1.0f, 0.01f) << Eases::Name(e) << " jumps at its end";
        EXPECT_NEAR(Eases::Evaluate(e, 1e-4f), 0.0f, 0.01f) << Eases::Name(e) << " jumps at its start";
    }
}

TEST(AnimationCurve, EvaluatesHermiteSegmentsAndClampsOutside) {
    const AnimationCurve flat = AnimationCurve::EaseInOut(0, 0, 1, 1);  // flat tangents: smoothstep
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 1);
    const AnimationCurve hump({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    // The fourth number of a key is its outgoing slope: at 0.25 the end value adds 0.15625 and the
    // slope 4 * 0.140625, together 0.71875.
    const AnimationCurve steep({{0, 0, 0, 4}, {1, 1, 0, 0}});
    const float inf = std::numeric_limits<float>::infinity();
    // Infinite slopes make a step: the left value 2 holds until the time reaches the right key,
    // where it becomes 5.
    const AnimationCurve stepped({{0, 2, 0, inf}, {1, 5, inf, 0}});
    struct Case {
        const AnimationCurve* curve;
        float time;
        float expected;
    } cases[] = {
        {&flat, 0.25f, 0.15625f}, {&flat, 0.5f, 0.5f},    {&line, 0.25f, 0.25f},  {&line, 0.8f, 0.8f},
        {&hump, 0.5f, 1.0f},      {&hump, 0.25f, 0.5f},   {&hump, 0.75f, 0.5f},   {&flat, -3.0f, 0.0f},
        {&flat, 7.0f, 1.0f},      {&steep, 0.25f, 0.71875f}, {&stepped, 0.9f, 2.0f}, {&stepped, 1.0f, 5.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.time), c.expected, 1e-5f) << "at " << c.time;
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndReplacesSameTime) {
    AnimationCurve c;
    c.AddKey(1.0f, 10.0f);
    c.AddKey(0.0f, 0.0f);
    EXPECT_EQ(c.AddKey(0.5f, 3.0f), 1);
    EXPECT_EQ(c.AddKey(0.5f, 4.0f), 1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c.keys()[1].value, 4.0f);
    EXPECT_EQ(c.StartTime(), 0.0f);
    EXPECT_EQ(c.EndTime(), 1.0f);
}

class CurveEaseTest : public WorldTest {};

TEST_F(CurveEaseTest, CurveShapesTheTweenAndItsOwnEndCounts) {
    float smooth = 0.0f, back = 0.0f, wide = 0.0f;
    Tweens::To<float>([&] { return smooth; }, [&](float v) { smooth = v; }, 10.0f, 1.0f)
        .SetEase(AnimationCurve::EaseInOut(0, 0, 1, 1));
    // A there-and-back curve ends where it started, whatever the end value says.
    Tweens::To<float>([&] { return back; }, [&](float v) { back = v; }, 10.0f, 1.0f)
        .SetEase(AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}));
    // Key times other than 0..1 are stretched over the tween.
    Tweens::To<float>([&] { return wide; }, [&](float v) { wide = v; }, 10.0f, 1.0f)
        .SetEase(AnimationCurve::Linear(0, 0, 4, 1));
    Tick(15);
    // A quarter of the way smoothstep gives 0.15625, the hump is halfway up its first segment at
    // 0.5, and the wide curve is read at time 1 of 4, giving 0.25.
    EXPECT_NEAR(smooth, 1.5625f, 1e-3f);
    EXPECT_NEAR(back, 5.0f, 1e-3f);
    EXPECT_NEAR(wide, 2.5f, 1e-3f);
    Tick(15);
    EXPECT_NEAR(back, 10.0f, 1e-3f);
    Tick(30);
    EXPECT_EQ(smooth, 10.0f);
    EXPECT_NEAR(back, 0.0f, 1e-6f);
    EXPECT_EQ(wide, 10.0f);
}

TEST_F(CurveEaseTest, EmptyCurveIsRefusedWithAWarning) {
    float v = 0.0f;
    Tween t = Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    t.SetEase(AnimationCurve());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no keys"));
    // Linear gives 0.5 here while the default ease would give 0.75, so the value shows that the
    // refused curve did not reset the ease.
    Tick(30);
    EXPECT_NEAR(v, 0.5f, 1e-4f) << "the earlier ease stays";
}

}  // namespace
}  // namespace snip::test
