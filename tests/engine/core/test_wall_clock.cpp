// The world's wall clock: simulated and repeatable unless told to follow the system, moved by
// offsets and jumps that game time never sees.

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/wall_clock.h"
#include "tests/support/world_fixture.h"

namespace snip::test {
namespace {

using namespace std::chrono_literals;

// A failed parse marks the test as failed but does not stop it; the caller goes on with a default
// moment.
UtcTime Utc(const char* text) {
    ParsedTime p = ParseUtc(text);
    EXPECT_TRUE(p) << text << ": " << p.error;
    return p.time.value_or(UtcTime{});
}

class Waiter : public Behaviour {
public:
    bool done = false;
    Routine IeWaitTen() {
        co_await Wait(10.0f);
        done = true;
    }
};

class WallClockTest : public WorldTest {
protected:
    WallClock& Clock() { return world->GetSystem<WallClock>(); }
};

TEST_F(WallClockTest, SimulatedClockStartsAtItsDefaultAndRunsWithUnscaledTime) {
    EXPECT_EQ(WallClock::UtcNowText(), "2026-01-05T09:00:00Z");
    EXPECT_EQ(Clock().Source(), WallClockSource::Simulated);
    AdvanceSeconds(1.0);
    Time::SetTimeScale(0.0f);  // a paused game: the date goes on
    // These 60 frames add the second second while game time stands still, so the other world below
    // needs 120 steps to reach the same moment.
    Tick(60);
    EXPECT_EQ(WallClock::UtcNowText(1), "2026-01-05T09:00:02.0Z");
    EXPECT_DOUBLE_EQ(WallClock::MonotonicNow(), world->UnscaledTimeSeconds());

    // Another world, the same steps: the same stamps.
    const UtcTime here = Clock().Now();
    World other;
    other.StepFrames(120, kStep);
    EXPECT_EQ(other.GetSystem<WallClock>().Now(), here);
}

TEST_F(WallClockTest, AJumpMovesTheDateButNotGameTime) {
    Clock().SetNow(Utc("2027-01-01T10:00:00Z"));
    Waiter* waiter = Make("waiter")->AddComponent<Waiter>();
    waiter->StartRoutine(waiter->IeWaitTen());
    // Jumps are placed on game seconds, here one day forward at second 5 and one hour back at
    // second 8.
    Clock().ScheduleJump({5.0, 24h});
    Clock().ScheduleJump({8.0, -1h});

    AdvanceSeconds(4.9);
    EXPECT_EQ(WallClock::UtcNowText(1), "2027-01-01T10:00:04.9Z");
    AdvanceSeconds(1.1);
    EXPECT_EQ(WallClock::UtcNowText(), "2027-01-02T10:00:06Z") << "the wall-clock reader sees the day pass";
    // The logged moment belongs to second 5 itself, not to the later second at which the test
    // looks.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Wall clock jumped at game second 5.000; now 2027-01-02T10:00:05Z"));
    EXPECT_FALSE(waiter->done) << "a wait on game time does not jump with the date";
    EXPECT_NEAR(WallClock::MonotonicNow(), 6.0, 1e-4);

    AdvanceSeconds(3.9);  // 9.9 s
    EXPECT_EQ(WallClock::UtcNowText(1), "2027-01-02T09:00:09.9Z") << "a clock set back goes back";
    // The offset is the sum of the jumps, 24 h - 1 h. The SetNow at the start does not show up in
    // it.
    EXPECT_EQ(Clock().Offset(), 23h);
    EXPECT_FALSE(waiter->done);
    AdvanceSeconds(0.1);
    EXPECT_TRUE(waiter->done) << "the wait ends after ten seconds of game time all the same";
    EXPECT_TRUE(Clock().PendingJumps().empty());
}

TEST_F(WallClockTest, OffsetShiftsEitherSourceAndSetNowNamesTheShiftedTime) {
    Clock().SetOffset(-90min);
    EXPECT_EQ(WallClock::UtcNowText(), "2026-01-05T07:30:00Z");
    // The offset of -90 minutes is still in force, yet the clock must read exactly the time given.
    Clock().SetNow(Utc("2027-06-01T12:00:00Z"));
    EXPECT_EQ(WallClock::UtcNowText(), "2027-06-01T12:00:00Z") << "SetNow is the time read, offset included";
    Clock().Jump(10s);
    EXPECT_EQ(WallClock::UtcNowText(), "2027-06-01T12:00:10Z");

    // A jump already due when it is scheduled applies at once.
    AdvanceSeconds(1.0);
    // Game time is already at 1.0 s, past the 0.5 s asked for. The reading goes from 12:00:10
    // through one second of running and one minute of jump to 12:01:11.
    Clock().ScheduleJump({0.5, 1min});
    EXPECT_EQ(WallClock::UtcNowText(), "2027-06-01T12:01:11Z");

    Clock().UseSystemClock();
    // The offset carries over to the system source: -90 min, plus 10 s from Jump and 60 s from the
    // scheduled jump. The time named by SetNow does not. The 5 s margin below covers the real time
    // that passes between the two readings.
    const auto expected = std::chrono::system_clock::now() - 90min + 70s;
    EXPECT_EQ(Clock().Source(), WallClockSource::System);
    EXPECT_LT(std::chrono::abs(WallClock::UtcNow() - std::chrono::floor<Milliseconds>(expected)), 5s);
}

TEST(WallClockWithoutWorld, FallsBackToTheSystemClock) {
    // The fallback is reached only when no world is current, so a leftover world would make the
    // checks below meaningless.
    ASSERT_EQ(World::Current(), nullptr) << "another test left a world behind";
    const auto system = std::chrono::floor<Milliseconds>(std::chrono::system_clock::now());
    EXPECT_LT(std::chrono::abs(WallClock::UtcNow() - system), 5s);
    const double a = WallClock::MonotonicNow();
    // Two quick readings may be equal, so the clock is only required not to go back.
    EXPECT_GE(WallClock::MonotonicNow(), a);
}

}  // namespace
}  // namespace snip::test
