/*
 * Runs a completion callback at once when the load is done, otherwise queues it on the shared
 * state.
 */
#include "engine/scene/async_operation.h"

namespace snip {

EventToken AsyncOperation::OnCompleted(std::function<void()> fn) const {
    if (!state || !fn) return 0;
    if (state->done) {
        fn();
        return 0;
    }
    return state->completed.Add([fn = std::move(fn)] { fn(); });
}

}  // namespace snip
