#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event.h"

namespace snip {
namespace {

TEST(EventTest, HandlersRemovedOrAddedWhileRaised) {
    Event<int> e;
    std::vector<std::string> seen;
    EventToken second = 0;
    EventToken first = e.Add([&](int v) {
        seen.push_back("first " + std::to_string(v));
        e.Remove(second);  // a later handler removed by an earlier one is not called
        e.Add([&](int w) { seen.push_back("added " + std::to_string(w)); });
    });
    second = e.Add([&](int v) { seen.push_back("second " + std::to_string(v)); });
    e.Add([&](int v) {
        seen.push_back("self-removing " + std::to_string(v));
        e.Remove(first);
    });
    e.Raise(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"first 1", "self-removing 1"}));
    seen.clear();
    e.Raise(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"self-removing 2", "added 2"}));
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

/// Raises its event; nobody else can.
class Door {
public:
    static inline OwnedEvent<Door, bool> OnOpen;
    void Open(bool wide) { OnOpen.Raise(wide); }
};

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
    ScopedConnection<bool> moved = std::move(kept);
    door.Open(true);
    moved.Disconnect();
    door.Open(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"a wide", "b", "a", "a wide"}));
    EXPECT_EQ(Door::OnOpen.Count(), 0u);
}

}  // namespace
}  // namespace snip
