/*
 * These tests check when coroutines and delayed calls of a Behaviour run, and what ends them.
 * Timed notes each step together with the current frame number, and RoutineTest looks these marks
 * up by name. Frames last 1/60 s, so expected frame numbers follow from the wait times. A routine
 * runs up to its first wait inside StartRoutine, and later steps run during ticks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "tests/support/world_fixture.h"

namespace snip::test {
namespace {

class Timed : public Behaviour {
public:
    std::vector<std::pair<std::string, int64_t>> marks;  // what happened at which frame
    int local = 0;

    void Mark(const std::string& what) { marks.emplace_back(what, Time::frameCount()); }
    void Ping() { Mark("ping"); }
    // A target for delayed calls that just leaves a mark; the fixture's own Tick is the one that
    // advances frames.
    void Tick() { Mark("tick"); }

    Routine IeWaitOneSecond() {
        Mark("begin");
        co_await Wait(1.0f);
        Mark("after 1s");
        co_await NextFrame();
        Mark("next frame");
        // A wait of zero still gives up the current frame, so the next mark falls one frame later.
        co_await Wait(0.0f);
        Mark("after wait 0");
    }
    Routine IeChild(int n) {
        for (int i = 0; i < n; ++i) co_await NextFrame();
        Mark("child done");
    }
    Routine IeParent() {
        Mark("parent begin");
        co_await IeChild(3);
        Mark("parent resumed");
    }
    Routine IeUntil() {
        co_await WaitUntil([this] { return local >= 2; });
        Mark("until");
    }
    Routine IeForever() {
        // The guard's destructor leaves a mark when the coroutine's locals are destroyed, the one
        // visible sign that an endless routine was ended. It writes through self, so the behaviour
        // must still exist then.
        struct Guard {
            Timed* self;
            ~Guard() { self->Mark("frame destroyed"); }
        } guard{this};
        for (;;) co_await NextFrame();
    }
    Routine IeThrows() {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public WorldTest {
protected:
    Timed* timed = nullptr;
    void SetUp() override {
        WorldTest::SetUp();
        timed = Make("timed")->AddComponent<Timed>();
    }
    // Gives the frame of the first matching mark, or -1 if there is none. Tests that reuse a name
    // clear marks first.
    int64_t FrameOf(const std::string& what) {
        for (auto& [w, f] : timed->marks)
            if (w == what) return f;
        return -1;
    }
};

TEST_F(RoutineTest, WaitsResumeOnTheFrameReachingTheirTime) {
    Tick();  // frame 1
    timed->StartRoutine(timed->IeWaitOneSecond());
    EXPECT_EQ(FrameOf("begin"), 1) << "a started routine runs at once to its first wait";
    Tick(59);
    EXPECT_EQ(FrameOf("after 1s"), -1);
    Tick();
    EXPECT_EQ(FrameOf("after 1s"), 61) << "60 steps of 1/60 s reach 1 s";
    Tick(2);
    EXPECT_EQ(FrameOf("next frame"), 62);
    EXPECT_EQ(FrameOf("after wait 0"), 63);
}

TEST_F(RoutineTest, WaitsUseScaledTime) {
    // At half speed each frame adds 1/120 s, so one second takes 120 frames.
    world->SetTimeScale(0.5f);
    timed->StartRoutine(timed->IeWaitOneSecond());
    Tick(119);
    EXPECT_EQ(FrameOf("after 1s"), -1);
    Tick();
    EXPECT_EQ(FrameOf("after 1s"), 120);
}

TEST_F(RoutineTest, NestedRoutineResumesItsParent) {
    timed->StartRoutine(timed->IeParent());
    // The child waits three frames from frame 0. Its end resumes the parent within frame 3, with
    // no extra frame in between.
    Tick(3);
    EXPECT_EQ(FrameOf("child done"), 3);
    EXPECT_EQ(FrameOf("parent resumed"), 3);
    EXPECT_EQ(timed->RoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilChecksFromTheNextFrame) {
    timed->StartRoutine(timed->IeUntil());
    // The routine is already waiting by now, so the condition becomes true after the start and is
    // seen on the next frame.
    timed->local = 2;
    Tick();
    EXPECT_EQ(FrameOf("until"), 1);
}

TEST_F(RoutineTest, DeactivatingOrStoppingEndsRoutinesButDisablingDoesNot) {
    timed->StartRoutine(timed->IeForever());
    timed->SetEnabled(false);
    Tick();
    EXPECT_EQ(timed->RoutineCount(), 1u) << "a disabled behaviour's routines go on";
    timed->gameObject()->SetActive(false);
    EXPECT_EQ(FrameOf("frame destroyed"), 1) << "locals are destroyed when the object goes inactive";
    EXPECT_EQ(timed->RoutineCount(), 0u);
    timed->gameObject()->SetActive(true);
    // Cleared so that the single mark counted at the end can only come from StopRoutine.
    timed->marks.clear();
    RoutineId id = timed->StartRoutine(timed->IeForever());
    EXPECT_TRUE(timed->IsRoutineRunning(id));
    timed->StopRoutine(id);
    EXPECT_FALSE(timed->IsRoutineRunning(id));
    EXPECT_EQ(timed->marks.size(), 1u);
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutines) {
    timed->gameObject()->SetActive(false);
    // A refused start returns id 0 and logs a warning.
    EXPECT_EQ(timed->StartRoutine(timed->IeForever()), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive"));
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    timed->StartRoutine(timed->IeThrows());
    timed->StartRoutine(timed->IeWaitOneSecond());
    // The first routine throws on this frame and is dropped; the other is still in its one-second
    // wait, which leaves a count of 1.
    Tick();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    EXPECT_EQ(timed->RoutineCount(), 1u);
}

TEST_F(RoutineTest, DelayedCallsFireCancelAndRepeat) {
    Tick();
    timed->Invoke(&Timed::Ping, 1.0f);
    EXPECT_TRUE(timed->IsInvoking(&Timed::Ping));
    EXPECT_FALSE(timed->IsInvoking(&Timed::Tick));
    Tick(60);
    // Invoked on frame 1, a delay of 1 s is due 60 frames later, on frame 61.
    EXPECT_EQ(FrameOf("ping"), 61);
    EXPECT_FALSE(timed->IsInvoking(&Timed::Ping));

    timed->marks.clear();
    timed->Invoke(&Timed::Ping, 0.5f);
    timed->InvokeRepeating(&Timed::Tick, 0.0f, 0.25f);
    timed->CancelInvoke(&Timed::Ping);
    // The cancelled ping was due at 0.5 s, well inside this span, so its absence proves the
    // cancel. The repeat due at 1.0 s lies outside.
    AdvanceSeconds(0.9);
    EXPECT_EQ(FrameOf("ping"), -1);
    int ticks = 0;
    for (auto& m : timed->marks) ticks += m.first == "tick";
    EXPECT_EQ(ticks, 4) << "at 0 (next frame), 0.25, 0.5 and 0.75";
    timed->CancelInvoke();
    EXPECT_FALSE(timed->IsInvoking());
}

TEST_F(RoutineTest, DelayedCallsDieWithTheirBehaviour) {
    timed->Invoke(&Timed::Ping, 0.1f);
    // The object goes at the end of the next frame, while the call is due after about six. The 30
    // ticks run well past that point.
    world->Destroy(timed->gameObject());
    Tick(30);
    SUCCEED();  // would crash on a dangling owner
}

}  // namespace
}  // namespace snip::test
