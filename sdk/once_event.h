#pragma once
// An event that fires at most once per process: its handlers run once and are forgotten, and a
// subscription made after it fired is refused, since it could never run. Only its owner fires it;
// everyone else subscribes and keeps the connection while they listen. Main thread only.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/event.h"
#include "engine/core/log.h"

namespace Qorvel {

template <typename Owner>
class OnceEvent {
  public:
    /// `name` appears in the warning for a subscription that comes too late.
    explicit OnceEvent(const char* name) : eventName(name) {}

    /// Calls `handler` at the one firing, unless the returned connection went before. Once the
    /// event has fired the connection is empty (not Connected), with a warning.
    [[nodiscard]] snip::ScopedConnection<> Subscribe(std::function<void()> handler) {
        if (fired) {
            snip::Log::Warning(std::string(eventName) +
                               " has already been raised; a handler added now never runs");
            return {};
        }
        return snip::ScopedConnection<>(handlers, std::move(handler));
    }

    bool HasFired() const { return fired; }
    /// Handlers waiting for the firing.
    size_t Count() const { return handlers.Count(); }

    /// Back to not fired and no handlers; for test fixtures.
    void Reset() {
        handlers.Clear();
        fired = false;
    }

  private:
    friend Owner;

    /// Runs every handler subscribed so far, then forgets them all. Later calls do nothing.
    void Fire() {
        if (fired) return;
        fired = true;
        handlers.Raise();
        handlers.Clear();
    }

    const char* eventName;
    snip::Event<> handlers;
    bool fired = false;
};

}  // namespace Qorvel
