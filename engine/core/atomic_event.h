#pragma once
// A multicast event whose handlers may be added and removed from any thread. The handler list is
// an immutable snapshot swapped in with a compare-and-swap loop, so a raise on one thread calls
// the handlers that were there when it began while another thread subscribes. Handlers run on
// the raising thread; for scene code that is the main thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/event.h"

namespace snip {

template <typename... Args>
class AtomicEvent {
  public:
    using Handler = std::function<void(Args...)>;

    AtomicEvent() : list(std::make_shared<const List>()) {}
    AtomicEvent(const AtomicEvent&) = delete;
    AtomicEvent& operator=(const AtomicEvent&) = delete;

    /// Adds a handler; keep the token to remove it. An empty handler is ignored (token 0).
    EventToken Add(Handler handler) {
        if (!handler) return 0;
        const EventToken token = lastToken.fetch_add(1, std::memory_order_relaxed) + 1;
        auto entry = std::make_shared<const Entry>(Entry{token, std::move(handler)});
        std::shared_ptr<const List> seen = list.load();
        for (;;) {
            auto next = std::make_shared<List>(*seen);
            next->push_back(entry);
            if (list.compare_exchange_weak(seen, std::shared_ptr<const List>(std::move(next)))) return token;
        }
    }

    /// Removes the handler with `token`; false when it was not there.
    bool Remove(EventToken token) {
        std::shared_ptr<const List> seen = list.load();
        for (;;) {
            auto next = std::make_shared<List>();
            next->reserve(seen->size());
            bool found = false;
            for (const auto& e : *seen) {
                if (e->token == token)
                    found = true;
                else
                    next->push_back(e);
            }
            if (!found) return false;
            if (list.compare_exchange_weak(seen, std::shared_ptr<const List>(std::move(next)))) return true;
        }
    }

    /// Calls the handlers present when the raise began, in the order added.
    void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = list.load();
        for (const auto& e : *snapshot) e->handler(args...);
    }

    /// Number of handlers now.
    size_t Count() const { return list.load()->size(); }
    /// True when anyone listens.
    bool HasHandlers() const { return Count() > 0; }
    /// Removes every handler.
    void Clear() { list.store(std::make_shared<const List>()); }

  private:
    struct Entry {
        EventToken token;
        Handler handler;
    };
    using List = std::vector<std::shared_ptr<const Entry>>;

    std::atomic<std::shared_ptr<const List>> list;
    std::atomic<EventToken> lastToken{0};
};

}  // namespace snip
