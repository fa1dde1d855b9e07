/*
 * Covers three kinds of event: Event, whose handler list may change while it is raised;
 * AtomicEvent, which takes subscriptions from several threads; and OwnedEvent, which outsiders can
 * subscribe to but not raise. Add returns a token, and Remove needs that token; a ScopedConnection
 * does the removal when it goes out of scope. The tests log which handlers ran and then compare
 * Count() with the handlers that should be left.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

#include "engine/core/atomic_event.h"
#include "engine/core/event.h"

namespace snip {
namespace {

TEST(EventTest, HandlersRemovedOrAddedWhileRaised) {
    Event<int> e;
    std::vector<std::string> seen;
    // Declared before the first handler because that handler captures it by reference; the real
    // token is assigned below, before the first raise.
    EventToken second = 0;
    EventToken first = e.Add([&](int v) {
        seen.push_back("first " + std::to_string(v));
        e.Remove(second);  // a later handler removed by an earlier one is not called
        // A handler added during a raise waits for the next one, so "added 1" does not appear.
        e.Add([&](int w) { seen.push_back("added " + std::to_string(w)); });
    });
    second = e.Add([&](int v) { seen.push_back("second " + std::to_string(v)); });
    // Removes the first handler, which has already run in this raise, so the effect shows in the
    // next. It stays subscribed itself, and in the second raise its removal finds nothing to
    // remove.
    e.Add([&](int v) {
        seen.push_back("self-removing " + std::to_string(v));
        e.Remove(first);
    });
    e.Raise(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"first 1", "self-removing 1"}));
    seen.clear();
    e.Raise(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"self-removing 2", "added 2"}));
    // The handler added during the first raise and the one labelled self-removing are left; the
    // first two are gone.
    EXPECT_EQ(e.Count(), 2u);
}

TEST(EventTest, ScopedConnectionRemovesItself) {
    Event<> e;
    int calls = 0;
    {
        ScopedConnection<> c(e, [&] { ++calls; });
        e.Raise();
    }
    e.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.Count(), 0u);
}

// A handler that throws ends that raise; the event keeps working and later removals apply.
TEST(EventTest, ThrowingHandlerLeavesTheEventUsable) {
    Event<> e;
    int after = 0;
    EventToken thrower = e.Add([] { throw std::runtime_error("boom"); });
    e.Add([&] { ++after; });
    EXPECT_THROW(e.Raise(), std::runtime_error);
    // The exception left Raise before the second handler was reached.
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(e.Remove(thrower));
    EXPECT_EQ(e.Count(), 1u) << "a removal after the failed raise is not held back";
    e.Raise();
    EXPECT_EQ(after, 1);
}

// Threads subscribe and unsubscribe while the main thread raises: no handler is lost or left
// behind, and every raise calls only handlers that were there.
TEST(AtomicEventTest, SubscriptionsFromManyThreadsWhileRaised) {
    AtomicEvent<int> e;
    std::atomic<int> calls{0};
    EventToken kept = e.Add([&](int) { calls.fetch_add(1); });
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    // The threads wait for the flag so that their subscriptions overlap with the raises. Each
    // makes 500 add and remove pairs, then leaves one handler behind.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < 500; ++i) {
                EventToken token = e.Add([](int) {});
                EXPECT_NE(token, 0u);
                EXPECT_TRUE(e.Remove(token));
            }
            e.Add([](int) {});
        });
    go.store(true);
    for (int i = 0; i < 200; ++i) e.Raise(i);
    // The threads use the event and the flag by reference, so they must end before the counts are
    // read and before these locals go away.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(calls.load(), 200) << "the kept handler ran once per raise";
    // The kept handler plus one left by each of the four threads.
    EXPECT_EQ(e.Count(), 5u);
    EXPECT_TRUE(e.Remove(kept));
    EXPECT_FALSE(e.Remove(kept));
    // An empty handler is refused with token 0, which no real subscription gets, and the count
    // stays at 4.
    EXPECT_EQ(e.Add(nullptr), 0u);
    EXPECT_EQ(e.Count(), 4u);
}

/// Raises its event; nobody else can.
class Door {
public:
    // Static, so all doors share one event and its handlers outlive a single door; a test has to
    // drop its connections to leave it empty.
    static inline OwnedEvent<Door, bool> OnOpen;
    void Open(bool wide) { OnOpen.Raise(wide); }
};

// Tests whether the call compiles from outside the owner. An inaccessible Raise makes the concept
// false instead of stopping the build.
template <typename E>
concept Raisable = requires(E& e) { e.Raise(true); };
template <typename E>
concept Clearable = requires(E& e) { e.Clear(); };
static_assert(!Raisable<OwnedEvent<Door, bool>>, "only the owner may raise an owned event");
static_assert(!Clearable<OwnedEvent<Door, bool>>, "a listener cannot take the others' handlers away");

TEST(EventTest, OwnedEventReachesSubscribersUntilTheirConnectionsGo) {
    Door door;
    std::vector<std::string> heard;
    ScopedConnection<bool> kept = Door::OnOpen.Subscribe([&](bool wide) { heard.push_back(wide ? "a wide" : "a"); });
    {
        ScopedConnection<bool> brief = Door::OnOpen.Subscribe([&](bool) { heard.push_back("b"); });
        EXPECT_EQ(Door::OnOpen.Count(), 2u);
        door.Open(true);
    }
    door.Open(false);
    // Moving hands over the one subscription: the next Open is heard once, not twice, and
    // disconnecting the new holder ends it.
    ScopedConnection<bool> moved = std::move(kept);
    door.Open(true);
    moved.Disconnect();
    door.Open(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"a wide", "b", "a", "a wide"}));
    EXPECT_EQ(Door::OnOpen.Count(), 0u);
}

}  // namespace
}  // namespace snip
