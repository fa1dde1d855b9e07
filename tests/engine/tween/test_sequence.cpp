/*
 * Builds timelines from tweens, gaps and callbacks and steps a world frame by frame to see when
 * each part runs. A tween added to a sequence is driven by it from then on, and a Kill on the
 * child's own handle is refused with a warning. Content can be added only until the sequence
 * starts, and a tween that has already started is not accepted. Frames are 1/60 s, so 0.75 s on
 * the timeline is frame 45.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tween_system.h"
#include "engine/tween/tweens.h"
#include "tests/support/world_fixture.h"

namespace snip::test {
namespace {

class SequenceTest : public WorldTest {
protected:
    Transform* T(const std::string& name = "t") { return Make(name)->transform(); }
    int64_t Frame() const { return world->FrameCount(); }
    std::vector<std::string> marks;
    // Puts the frame into the text, so one comparison checks both the order and the time of
    // callbacks.
    void Mark(const std::string& what) { marks.push_back(what + "@" + std::to_string(Frame())); }
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksKeepTheirPlaces) {
    Transform* t = T();
    // X runs from 0 to 0.5 s, the gap ends at 0.75 where the callback and the scale start, and the
    // scale ends at 1.25, which is frame 75. The joined Y move shares the start at 0.75 and the
    // inserted Z move ends at 1.0, so neither lengthens the total.
    Sequence s = Tweens::NewSequence(t);
    s.Append(Tweens::LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.25f)
        .AppendCallback([&] { Mark("callback"); })
        .Append(Tweens::Scale(t, 2.0f, 0.5f).SetEase(Ease::Linear).OnStart([&] { Mark("scale starts"); }))
        .Join(Tweens::LocalMoveY(t, 3.0f, 0.25f).SetEase(Ease::Linear))
        .Insert(0.0f, Tweens::LocalMoveZ(t, 5.0f, 1.0f))
        .OnComplete([&] { Mark("done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    EXPECT_EQ(world->GetSystem<TweenSystem>().ActiveCount(), 1) << "its tweens no longer run on their own";

    Tick(30);
    EXPECT_EQ(t->localPosition().x, 1.0f);
    EXPECT_EQ(t->localScale().x, 1.0f) << "the scale waits its turn";
    Tick(15);
    EXPECT_EQ(marks, (std::vector<std::string>{"callback@45", "scale starts@45"}));
    Tick(15);
    EXPECT_NEAR(t->localScale().x, 1.5f, 1e-4f);
    EXPECT_EQ(t->localPosition().y, 3.0f) << "the joined tween ran beside the scale";
    EXPECT_EQ(t->localPosition().z, 5.0f) << "the inserted one ran from the start";
    Tick(14);
    EXPECT_TRUE(s.IsActive());
    Tick();
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(marks.back(), "done@75");
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, LoopsReplayTheTimelineAndCallbacksRunOnlyForward) {
    const struct {
        LoopType type;
        float endX;
        size_t callbacks;
    } cases[] = {{LoopType::Restart, 1.0f, 2}, {LoopType::Yoyo, 0.0f, 1}};
    for (const auto& c : cases) {
        Transform* t = T();
        int calls = 0, childCompletes = 0;
        Sequence s = Tweens::NewSequence();
        s.Append(Tweens::LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++childCompletes; }))
            .AppendCallback([&] { ++calls; });
        s.SetLoops(2, c.type);
        // At 0.75 s both kinds are halfway through the second loop at 0.5: Restart is going up
        // again and Yoyo is on its way back.
        Tick(45);
        EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
        Tick(15);
        EXPECT_EQ(t->localPosition().x, c.endX);
        EXPECT_EQ(static_cast<size_t>(calls), c.callbacks);
        EXPECT_EQ(childCompletes, c.type == LoopType::Restart ? 2 : 1);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(SequenceTest, KillingTheSequenceEndsItsTweensAndContentIsLockedOnceStarted) {
    Transform* t = T();
    Tween child = Tweens::LocalMoveX(t, 1.0f, 1.0f);
    Sequence s = Tweens::NewSequence().Append(child);
    EXPECT_TRUE(child.IsActive());
    child.Kill();
    EXPECT_TRUE(child.IsActive()) << "a tween inside a sequence is controlled through it";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "inside a sequence"));
    Tick(10);
    Tween late = Tweens::LocalMoveY(t, 1.0f, 1.0f);
    s.Append(late);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot change once it has started"));
    // This frame starts the refused tween on its own; an unstarted one would be accepted by the
    // new sequence below.
    Tick();
    Sequence other = Tweens::NewSequence().Append(late);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "already started"));
    EXPECT_EQ(other.Duration(), 0.0f);
    s.Kill();
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(child.IsActive());
    const float x = t->localPosition().x;
    Tick(30);
    EXPECT_EQ(t->localPosition().x, x);
}

TEST_F(SequenceTest, SequenceBoundToADestroyedTargetEndsSilently) {
    GameObject* g = Make("g");
    int calls = 0;
    Sequence s = Tweens::NewSequence(g);
    // Both callbacks count into one number, so zero at the end shows that neither the timeline
    // callback nor OnKill ran, though the frames pass well beyond 0.5 s.
    s.AppendInterval(0.5f).AppendCallback([&] { ++calls; }).OnKill([&] { ++calls; });
    Tick(10);
    world->Destroy(g);
    Tick(60);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(s.IsActive());
}

}  // namespace
}  // namespace snip::test
