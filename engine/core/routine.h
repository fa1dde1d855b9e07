#pragma once
// Resumable routines: C++20 coroutines owned by the behaviour that started them.
//
//   Routine Client::IeArrive() {
//       co_await Wait(1.0f);
//       if (!target) co_return;   // look handles up again after every co_await
//       ...
//   }
//   StartRoutine(IeArrive());
//
// A Routine is lazy: nothing runs until its behaviour starts it, which runs it at once up to its
// first co_await. A suspended routine never resumes in the frame it suspended in. Only the
// engine awaitables below and nested routines may be awaited. Routines are member functions that
// take parameters by value; never write a capturing lambda coroutine.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace snip {

class Routine;

namespace detail {

enum class WaitKind { None, Seconds, UnscaledSeconds, NextFrame, Until, Child };

struct RoutinePromise {
    WaitKind kind = WaitKind::None;
    double resumeAt = 0.0;       // world time (scaled or unscaled by kind) at which a wait ends
    int64_t suspendFrame = 0;    // the frame the routine suspended in
    std::function<bool()> until;
    std::coroutine_handle<RoutinePromise> child;         // the nested routine being awaited
    std::coroutine_handle<RoutinePromise> continuation;  // the routine awaiting this one
    std::exception_ptr exception;

    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept {
            auto next = h.promise().continuation;
            if (next) return next;
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    // Anything but the engine awaitables and Routine is refused at compile time.
    template <typename T>
    T&& await_transform(T&& awaitable) noexcept {
        static_assert(std::remove_cvref_t<T>::kIsEngineAwaitable, "only Wait, NextFrame, WaitUntil and Routine can be awaited");
        return std::forward<T>(awaitable);
    }

    /// Marks this routine as suspended now, for the frame rule.
    void MarkSuspended();
};

using RoutineHandle = std::coroutine_handle<RoutinePromise>;

}  // namespace detail

/// Owner of one coroutine frame; move-only, destroys the frame (running its locals' destructors).
class [[nodiscard]] Routine {
public:
    using promise_type = detail::RoutinePromise;
    static constexpr bool kIsEngineAwaitable = true;

    Routine() = default;
    explicit Routine(detail::RoutineHandle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// True when there is no frame or it ran to its end.
    bool Done() const { return !handle || handle.done(); }
    explicit operator bool() const { return static_cast<bool>(handle); }

    /// Resumes the innermost awaiting routine when its wait is over; returns true once finished.
    /// Rethrows an exception the routine let escape. Used by the scheduler in Behaviour.
    bool Step();
    /// Runs the routine up to its first suspension (its start).
    bool Begin();

    // Awaiting a nested routine runs it at once and resumes the caller when it ends.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(detail::RoutineHandle parent) noexcept;
    void await_resume();

private:
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    bool Finish();

    detail::RoutineHandle handle;
    detail::RoutineHandle awaitingParent;
};

/// Suspends for `seconds` of scaled game time: resumes on the first frame whose accumulated time
/// reaches it (and never in the same frame, so Wait(0) is one frame).
struct Wait {
    static constexpr bool kIsEngineAwaitable = true;
    float seconds = 0.0f;
    explicit Wait(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineHandle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Like Wait, in unscaled (real frame) seconds: time scale does not stretch it.
struct WaitUnscaled {
    static constexpr bool kIsEngineAwaitable = true;
    float seconds = 0.0f;
    explicit WaitUnscaled(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineHandle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Suspends until the next frame's routine phase.
struct NextFrame {
    static constexpr bool kIsEngineAwaitable = true;
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineHandle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Suspends until `predicate` is true, tested once per frame from the next frame on.
struct WaitUntil {
    static constexpr bool kIsEngineAwaitable = true;
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineHandle h) noexcept;
    void await_resume() const noexcept {}
};

}  // namespace snip
