/*
 * Queues callbacks under a mutex and runs the due ones in AfterUpdate. Post and PostAfter only add
 * items; AfterUpdate takes the due ones out of the queue and runs them once the lock is released.
 */
#include "engine/services/main_thread_dispatcher.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"

namespace snip {
namespace {
constexpr double kTimeEpsilon = 1e-6;
}

void MainThreadDispatcher::Post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(mutex);
    // Due at once: the next dispatch runs it whatever its time.
    items.push_back({-1.0, nextSequence++, std::move(fn)});
}

void MainThreadDispatcher::PostAfter(double seconds, std::function<void()> fn) {
    if (!fn) return;
    // NaN fails the comparison too and counts as 0.
    const double due = Now() + (seconds > 0.0 ? seconds : 0.0);
    std::lock_guard lock(mutex);
    items.push_back({due, nextSequence++, std::move(fn)});
}

double MainThreadDispatcher::Now() const {
    return world ? world->UnscaledTimeSeconds() : 0.0;
}

size_t MainThreadDispatcher::PendingCount() const {
    std::lock_guard lock(mutex);
    return items.size();
}

void MainThreadDispatcher::AfterUpdate() {
    const double now = Now();
    std::vector<Item> due;
    {
        // Callbacks run outside this lock because they may call Post, which would deadlock on the
        // non-recursive mutex.
        std::lock_guard lock(mutex);
        auto split = std::stable_partition(items.begin(), items.end(),
                                           [&](const Item& i) { return i.due > now + kTimeEpsilon; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(items.end()));
        items.erase(split, items.end());
    }
    // The sequence breaks ties, so plain std::sort is enough. Items from Post carry -1 and come
    // before the delayed ones.
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (Item& item : due) {
        try {
            item.fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("A service completion threw: ") + e.what());
        } catch (...) {
            Log::Error("A service completion threw an unknown exception");
        }
    }
}

}  // namespace snip
