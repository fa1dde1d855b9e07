/*
 * Awaiting an engine wait stores its kind, its end and the current frame in the routine's promise,
 * then hands control back to whoever resumed it. Step follows the child links from the outer
 * routine to the innermost one, tests that stored wait and resumes the routine once it is over. A
 * finished child resumes its parent directly through the continuation, so one Step can run through
 * several nesting levels. Without a current world the clocks and the frame read 0.
 */
#include "engine/core/routine.h"

#include "engine/core/world.h"

namespace snip {
namespace detail {

Routine RoutinePromise::get_return_object() noexcept {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

void RoutinePromise::MarkSuspended() {
    World* w = World::Current();
    suspendFrame = w ? w->FrameCount() : 0;
}

}  // namespace detail

namespace {

double ScaledNow() {
    World* w = World::Current();
    return w ? w->TimeSeconds() : 0.0;
}

double UnscaledNow() {
    World* w = World::Current();
    return w ? w->UnscaledTimeSeconds() : 0.0;
}

int64_t FrameNow() {
    World* w = World::Current();
    return w ? w->FrameCount() : 0;
}

// Waits end when the clock is within this of the target, so 60 steps of 1/60 s reach 1 s.
constexpr double kTimeEpsilon = 1e-6;

bool WaitIsOver(detail::RoutinePromise& p) {
    // The frame test comes first: Wait(0) suspended in frame 5 ends in frame 6 at the earliest,
    // and an Until predicate is not called in the frame it was set.
    if (FrameNow() <= p.suspendFrame) return false;
    switch (p.kind) {
        case detail::WaitKind::None:
        case detail::WaitKind::NextFrame: return true;
        case detail::WaitKind::Seconds: return ScaledNow() + kTimeEpsilon >= p.resumeAt;
        case detail::WaitKind::UnscaledSeconds: return UnscaledNow() + kTimeEpsilon >= p.resumeAt;
        case detail::WaitKind::Until: return !p.until || p.until();
        case detail::WaitKind::Child: return false;
    }
    return true;
}

}  // namespace

void Wait::await_suspend(detail::RoutineHandle h) const noexcept {
    auto& p = h.promise();
    p.kind = detail::WaitKind::Seconds;
    p.resumeAt = ScaledNow() + seconds;
    p.MarkSuspended();
}

void WaitUnscaled::await_suspend(detail::RoutineHandle h) const noexcept {
    auto& p = h.promise();
    p.kind = detail::WaitKind::UnscaledSeconds;
    p.resumeAt = UnscaledNow() + seconds;
    p.MarkSuspended();
}

void NextFrame::await_suspend(detail::RoutineHandle h) const noexcept {
    auto& p = h.promise();
    p.kind = detail::WaitKind::NextFrame;
    p.MarkSuspended();
}

void WaitUntil::await_suspend(detail::RoutineHandle h) noexcept {
    auto& p = h.promise();
    p.kind = detail::WaitKind::Until;
    p.until = std::move(predicate);
    p.MarkSuspended();
}

std::coroutine_handle<> Routine::await_suspend(detail::RoutineHandle parent) noexcept {
    // The links go both ways: Step walks down by child, and the child's end comes back up by
    // continuation.
    awaitingParent = parent;
    parent.promise().kind = detail::WaitKind::Child;
    parent.promise().child = handle;
    handle.promise().continuation = parent;
    // Run the child now; when it suspends, control goes back to whoever resumed the parent.
    return handle;
}

void Routine::await_resume() {
    // No parent is recorded when the child was already done and the caller never suspended; there
    // are no links to undo then, but a stored exception still passes on.
    if (awaitingParent) {
        awaitingParent.promise().child = {};
        awaitingParent.promise().kind = detail::WaitKind::None;
    }
    if (handle && handle.promise().exception) std::rethrow_exception(handle.promise().exception);
}

bool Routine::Begin() {
    if (!handle || handle.done()) return true;
    handle.resume();
    return Finish();
}

bool Routine::Step() {
    if (!handle || handle.done()) return true;
    detail::RoutineHandle inner = handle;
    while (inner.promise().child) inner = inner.promise().child;
    if (!WaitIsOver(inner.promise())) return false;
    // Cleared before resuming, because the routine may record its next wait during the resume.
    inner.promise().kind = detail::WaitKind::None;
    inner.promise().until = nullptr;
    inner.resume();
    return Finish();
}

bool Routine::Finish() {
    if (!handle.done()) return false;
    if (handle.promise().exception) {
        auto e = handle.promise().exception;
        // Cleared before the throw, so Finish raises an escaped exception only once.
        handle.promise().exception = nullptr;
        std::rethrow_exception(e);
    }
    return true;
}

}  // namespace snip
