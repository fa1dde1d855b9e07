/*
 * Keeps handlers until the first Fire, which raises them and then drops them. After that, further
 * Fire calls do nothing and Add refuses new handlers with a warning, until Reset arms the event
 * again.
 */
#pragma once
// Stand-in until the SDK's remote-config loader is merged: an event that fires at most once.

#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/log.h"

namespace Qorvel {

class OnceEvent {
  public:
    explicit OnceEvent(const char* name) : eventName(name) {}

    snip::EventToken Add(std::function<void()> handler) {
        if (fired) {
            snip::Log::Warning(std::string(eventName) +
                               " has already been raised; a handler added now never runs");
            return 0;
        }
        return handlers.Add(std::move(handler));
    }
    bool Remove(snip::EventToken token) { return handlers.Remove(token); }
    void Fire() {
        if (fired) return;
        // Set before the handlers run, so one that calls Fire again returns at once and one that
        // calls Add is refused.
        fired = true;
        handlers.Raise();
        handlers.Clear();
    }
    bool HasFired() const { return fired; }
    size_t Count() const { return handlers.Count(); }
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
