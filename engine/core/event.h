#pragma once
// Small typed multicast events. Handlers may add or remove handlers (themselves included)
// while the event is being raised: a removed handler is not called again, and a handler
// added during a raise is first called by the next raise.
//
// An Event is raised by whoever can reach it; an OwnedEvent is the form for an event that
// others listen to: only its owner raises it, everyone else can only subscribe, and each
// subscription is a connection that unsubscribes when it goes.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace snip {

/// Identifies one added handler; 0 means none.
using EventToken = uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler; keep the token to remove it.
    EventToken Add(Handler handler) {
        EventToken token = ++lastToken;
        entries.push_back({token, std::move(handler)});
        return token;
    }

    /// Removes the handler with `token`; false when it was not there.
    bool Remove(EventToken token) {
        for (auto& e : entries) {
            if (e.token == token && e.handler) {
                e.handler = nullptr;
                if (raising == 0) Compact();
                return true;
            }
        }
        return false;
    }

    /// Calls every handler added before this call, in the order added. A handler that throws
    /// ends the raise there; the exception reaches the caller and the event stays usable.
    void Raise(Args... args) {
        RaiseScope scope(*this);
        const size_t count = entries.size();
        for (size_t i = 0; i < count && i < entries.size(); ++i) {
            // Copy: the handler may remove itself, which clears the stored one.
            Handler h = entries[i].handler;
            if (h) h(args...);
        }
    }

    /// Number of live handlers.
    size_t Count() const {
        return static_cast<size_t>(std::count_if(entries.begin(), entries.end(),
                                                 [](const Entry& e) { return static_cast<bool>(e.handler); }));
    }

    void Clear() {
        for (auto& e : entries) e.handler = nullptr;
        if (raising == 0) Compact();
    }

private:
    struct Entry {
        EventToken token;
        Handler handler;
    };

    // Counts a raise in progress, also when a handler throws.
    struct RaiseScope {
        explicit RaiseScope(Event& e) : event(e) { ++event.raising; }
        ~RaiseScope() {
            if (--event.raising == 0) event.Compact();
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
        Event& event;
    };

    void Compact() {
        entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.handler; }),
                      entries.end());
    }

    std::vector<Entry> entries;
    EventToken lastToken = 0;
    int raising = 0;
};

/// Removes its handler from the event when it dies; move-only. The event must outlive it.
template <typename... Args>
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Event<Args...>& e, typename Event<Args...>::Handler h) : event(&e), token(e.Add(std::move(h))) {}
    ScopedConnection(ScopedConnection&& other) noexcept
        : event(std::exchange(other.event, nullptr)), token(std::exchange(other.token, 0)) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            event = std::exchange(other.event, nullptr);
            token = std::exchange(other.token, 0);
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { Disconnect(); }

    void Disconnect() {
        if (event && token) event->Remove(token);
        event = nullptr;
        token = 0;
    }
    bool Connected() const { return event != nullptr; }

private:
    Event<Args...>* event = nullptr;
    EventToken token = 0;
};

/// An event that only `Owner` raises. Others subscribe and keep the connection for as long as
/// they listen; they cannot raise it, clear it or take another's handler away. Declare it in the
/// class whose event it is, naming the class that raises it:
/// `static inline snip::OwnedEvent<GameplayScreen> OnRestart;`.
template <typename Owner, typename... Args>
class OwnedEvent {
public:
    using Handler = typename Event<Args...>::Handler;

    /// Calls `handler` at every raise until the returned connection goes or disconnects. The
    /// event must outlive the connection (a static event always does).
    [[nodiscard]] ScopedConnection<Args...> Subscribe(Handler handler) {
        return ScopedConnection<Args...>(event, std::move(handler));
    }
    /// Number of live subscriptions.
    size_t Count() const { return event.Count(); }

private:
    friend Owner;
    void Raise(Args... args) { event.Raise(args...); }

    Event<Args...> event;
};

}  // namespace snip
