/*
 * Checks the queue that brings service completions to the main thread. Work enters through Post,
 * from another thread here, or through PostAfter with a delay, and runs inside a later world
 * frame, ordered by due time and then by posting order.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/services/main_thread_dispatcher.h"
#include "tests/engine/services/service_fixture.h"

namespace snip::test {
namespace {

using DispatcherTest = ServiceTest;

TEST_F(DispatcherTest, WorkerPostsRunOnTheMainThreadDuringAFrame) {
    MainThreadDispatcher& d = MainThreadDispatcher::Of(*world);
    const auto mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    bool inFrame = false;
    std::thread worker([&] {
        d.Post([&] {
            ranOn = std::this_thread::get_id();
            inFrame = world->InFrame();
        });
    });
    // Joining first makes sure the post has happened before the count is read, and that nothing
    // has run it yet.
    worker.join();
    EXPECT_EQ(d.PendingCount(), 1u);
    Tick();
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_TRUE(inFrame);
    EXPECT_EQ(d.PendingCount(), 0u);
}

TEST_F(DispatcherTest, DelaysRunEarliestFirstAndNeverInsideTheirOwnDispatch) {
    MainThreadDispatcher& d = MainThreadDispatcher::Of(*world);
    std::vector<std::string> order;
    d.PostAfter(0.5, [&] { order.push_back("b 0.5"); });
    d.PostAfter(0.25, [&] { order.push_back("a 0.25"); });
    d.PostAfter(0.5, [&] { order.push_back("c 0.5"); });
    // Work posted during a dispatch waits for the next one even with no delay; otherwise a
    // callback that reposts itself could hold up the frame forever.
    d.PostAfter(0.0, [&] {
        order.push_back("now");
        d.PostAfter(0.0, [&] { order.push_back("posted while dispatching"); });
    });
    // The exception is caught and logged, and the callbacks due later still run.
    d.PostAfter(0.1, [] { throw std::runtime_error("boom"); });
    Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"now"}));
    Tick();
    EXPECT_EQ(order.back(), "posted while dispatching");
    AdvanceSeconds(0.5);
    EXPECT_EQ(order,
              (std::vector<std::string>{"now", "posted while dispatching", "a 0.25", "b 0.5", "c 0.5"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "A service completion threw: boom"));
}

TEST_F(DispatcherTest, DelaysFollowTheUnscaledClock) {
    MainThreadDispatcher& d = MainThreadDispatcher::Of(*world);
    world->SetTimeScale(0.0f);
    bool ran = false;
    d.PostAfter(1.0, [&] { ran = true; });
    // At time scale zero 59 frames stay short of one second and the 60th reaches it.
    world->StepFrames(59, kStep);
    EXPECT_FALSE(ran);
    world->StepFrames(1, kStep);
    EXPECT_TRUE(ran) << "a paused game still hears from its services";
}

}  // namespace
}  // namespace snip::test
