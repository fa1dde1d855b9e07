/*
 * These tests fix what Event does when its handler list changes during a Raise, and that a
 * ScopedConnection removes its handler when it goes out of scope.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/event.h"

namespace snip {
namespace {

TEST(EventTest, HandlersRemovedOrAddedWhileRaised) {
    Event<int> e;
    std::vector<std::string> seen;
    // Declared before the first handler, which captures it by reference and reads the real token
    // only when raised.
    EventToken second = 0;
    EventToken first = e.Add([&](int v) {
        seen.push_back("first " + std::to_string(v));
        e.Remove(second);  // a later handler removed by an earlier one is not called
        e.Add([&](int w) { seen.push_back("added " + std::to_string(w)); });
    });
    second = e.Add([&](int v) { seen.push_back("second " + std::to_string(v)); });
    e.Add([&](int v) {
        seen.push_back("self-removing " + std::to_string(v));
        // In the second raise this token is already gone; removing it again changes nothing, so
        // two handlers remain.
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

}  // namespace
}  // namespace snip
