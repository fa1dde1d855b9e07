#pragma once
// An event that fires at most once per process: its handlers run once and are forgotten, and a
// handler added after it fired is refused, since it could never run. Main thread only.

#include <cstddef>
#include <functional>

#include "engine/core/event.h"
#include "engine/core/log.h"

namespace Qorvel {

class OnceEvent {
  public:
    /// `name` appears in the warning for a handler that comes too late.
    explicit OnceEvent(const char* name) : eventName(name) {}

    /// Adds a handler for the one firing; 0 (with a warning) once the event has fired.
    snip::EventToken Add(std::function<void()> handler) {
        if (fired) {
            snip::Log::Warning(std::string(eventName) +
                               " has already been raised; a handler added now never runs");
            return 0;
        }
        return handlers.Add(std::move(handler));
    }
    /// Removes a handler that has not run yet; false when it is not there.
    bool Remove(snip::EventToken token) { return handlers.Remove(token); }

    /// Runs every handler added so far, then forgets them all. Later calls do nothing.
    void Fire() {
        if (fired) return;
        fired = true;
        handlers.Raise();
        handlers.Clear();
    }

    bool HasFired() const { return fired; }
    /// Handlers waiting for the firing.
    size_t Count() const { return handlers.Count(); }

    /// Back to not fired and no handlers; for tests.
    void Reset() {
        handlers.Clear();
        fired = false;
    }

  private:
    const char* eventName;
    snip::Event<> handlers;
    bool fired = false;
};

}  // namespace Qorvel
