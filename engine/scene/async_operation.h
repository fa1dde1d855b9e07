#pragma once
// The handle of a background scene load. Loading runs over game frames; the handle stays valid
// (and readable) for as long as anyone keeps it, after the load finished and after its world ended.
//
//   progress: 0 .. 0.9 while loading; held at 0.9 while activation is not allowed; 1 once active.
//   isDone:   true from the moment the new scene is active.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/event.h"

namespace snip {

namespace detail {

/// What a load shares between the scene manager and every copy of its handle.
struct AsyncLoadState {
    int buildIndex = -1;
    std::string sceneName;
    float loadSeconds = 0.0f;
    double loaded = 0.0;
    int64_t requestFrame = 0;
    float progress = 0.0f;
    bool allowSceneActivation = true;
    bool done = false;
    Event<> completed;
};

}  // namespace detail

class AsyncOperation {
public:
    /// The null operation: not valid, never done, progress 0.
    AsyncOperation() = default;
    explicit AsyncOperation(std::shared_ptr<detail::AsyncLoadState> s) : state(std::move(s)) {}

    /// False for the null operation (a refused request).
    bool IsValid() const { return state != nullptr; }
    float progress() const { return state ? state->progress : 0.0f; }
    bool isDone() const { return state && state->done; }
    /// While false, a load that has finished loading waits at progress 0.9.
    bool allowSceneActivation() const { return state && state->allowSceneActivation; }
    void SetAllowSceneActivation(bool allow) const {
        if (state) state->allowSceneActivation = allow;
    }
    /// Build index of the scene being loaded; -1 for the null operation.
    int buildIndex() const { return state ? state->buildIndex : -1; }
    /// Calls `fn` once, when the scene has been activated; at once when that already happened.
    /// Returns a token for RemoveCompleted (0 when it ran at once or the operation is null).
    EventToken OnCompleted(std::function<void()> fn) const;
    void RemoveCompleted(EventToken token) const {
        if (state) state->completed.Remove(token);
    }

    friend bool operator==(const AsyncOperation& a, const AsyncOperation& b) { return a.state == b.state; }

private:
    std::shared_ptr<detail::AsyncLoadState> state;
};

}  // namespace snip
