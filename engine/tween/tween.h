#pragma once
// A tween changes one value of a target (a position, a colour, a fill amount, ...) from where it
// stands to an end value over a duration, with an ease, a delay, loops and callbacks. The
// TweenSystem owns every tween and steps them after Update; game code keeps a `Tween`, a handle
// that stays safe to use after the tween ended (it then reads as inactive and ignores calls).
//
// Timing: a tween first steps in the frame after it was made and captures its start value at that
// first step (after its delay). It reaches its end value, exactly, on the first frame whose
// accumulated time reaches delay + duration (within 1e-6 s) and calls OnComplete then.
//
// Lifetime: a tween bound to a target (or linked to an owner) dies with it, silently: no callback
// runs once its target or link is gone. Callbacks that reach other objects should link to them.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/handle.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/ease.h"

namespace snip {

class TweenSystem;

/// How a tween with several loops goes on after each loop.
enum class LoopType {
    /// Every loop runs from the start value to the end value again.
    Restart,
    /// Loops alternate direction: there, back, there...
    Yoyo,
    /// Every loop continues from where the last one ended, adding the same change again.
    Incremental,
};

namespace detail {

class SequenceCore;

/// Slot and generation of a tween in the process-wide tween table; index 0 is none.
struct TweenId {
    uint32_t index = 0;
    uint32_t generation = 0;
    friend constexpr bool operator==(const TweenId&, const TweenId&) = default;
    explicit constexpr operator bool() const { return index != 0; }
};

/// The state and timeline of one tween; value kinds derive from it. Owned by the TweenSystem (or by
/// the sequence it was added to); game code reaches it only through a Tween handle.
class TweenCore {
public:
    TweenCore() = default;
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // ---- settings ----
    float duration = 0.0f;
    float delay = 0.0f;
    /// Number of loops; -1 loops forever.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    float overshoot = kDefaultOvershoot;
    std::shared_ptr<const AnimationCurve> curve;
    std::function<float(float)> easeFunction;
    bool relative = false;
    bool unscaled = false;
    Handle<Object> target;
    bool hasTarget = false;
    Handle<Object> link;
    bool hasLink = false;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // ---- state ----
    TweenId id;
    TweenSystem* system = nullptr;
    SequenceCore* parent = nullptr;
    int64_t createdFrame = 0;
    /// Seconds since the tween began, its delay included.
    double elapsed = 0.0;
    int64_t completedLoops = 0;
    bool started = false;
    bool stepped = false;
    bool completeFired = false;
    bool paused = false;
    bool killed = false;

    /// Seconds of one loop.
    virtual double LoopDuration() const { return duration; }
    /// Delay plus every loop; endless tweens count one loop.
    double FullDuration() const;
    /// Reads what the tween needs from its target, once, when it starts (after its delay).
    virtual void Startup() {}
    /// Sets the target to the state `inLoop` seconds into loop `loopIndex`; `exact` asks for the
    /// exact start or end value that position stands for.
    virtual void ApplyAt(double inLoop, int64_t loopIndex, bool exact);
    /// Sets the value for eased progress `eased` of loop `cycle`; exactEnd is 1 for the exact end
    /// value, 0 for the exact start value, -1 otherwise.
    virtual void SetProgress(float /*eased*/, int64_t /*cycle*/, int /*exactEnd*/) {}
    /// Turns the tween around (From): the given value becomes the start and is applied now.
    virtual bool ApplyFrom() { return false; }
    /// Called once when the tween is killed.
    virtual void OnKilled() {}

    /// Target and link (where set) still exist.
    bool TargetsAlive() const;
    bool Alive() const { return !killed && TargetsAlive(); }
    /// Eased progress of p (0..1) under the tween's ease, curve or function.
    float EaseAt(float p) const;
    /// Moves to `to` seconds since the tween began; callbacks run only when moving forward.
    void Goto(double to);
    /// One frame of `dt` seconds.
    void Step(float dt) { Goto(elapsed + static_cast<double>(dt)); }
    /// Jumps to the end (the end of the current loop for endless tweens) with its callbacks.
    void CompleteNow();
    /// Marks the tween dead and frees its id; OnKill runs when asked and the target still exists.
    void Kill(bool fireOnKill);

private:
    int64_t LoopsAt(double t, double loopDuration) const;
    bool going = false;
    bool pendingComplete = false;
};

/// The process-wide table that turns tween ids into live tweens.
class TweenRegistry {
public:
    static TweenId Register(TweenCore* core);
    static void Unregister(TweenId id);
    /// The live tween of `id`, or null when it ended (or id is null).
    static TweenCore* Lookup(TweenId id);
};

}  // namespace detail

/// Handle of one tween or sequence. Trivially copyable and safe to keep: once the tween has ended
/// (completed, killed, or its target destroyed) every setter does nothing and it reads as inactive.
/// Settings are meant for before the first step; setters return the handle for chaining.
class Tween {
public:
    Tween() = default;
    explicit Tween(detail::TweenId tweenId) : id(tweenId) {}

    /// Eases progress with a named ease (default OutQuad); `overshoot` is for the Back eases.
    Tween SetEase(Ease ease, float overshoot = kDefaultOvershoot) const;
    /// Eases progress with a designer curve: progress 0..1 maps onto the curve's key times.
    Tween SetEase(const AnimationCurve& curve) const;
    /// Eases progress with any function of 0..1 (0 should give 0 and 1 give 1).
    Tween SetEase(std::function<float(float)> ease) const;
    /// Waits `seconds` before starting (the start value is read after the wait).
    Tween SetDelay(float seconds) const;
    /// Plays `loops` times (-1: forever) the way `type` says.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    /// Treats the end value as an offset from the start value.
    Tween SetRelative(bool relative = true) const;
    /// Plays from the given value to the present one; the target jumps to the given value now.
    Tween From() const;
    /// True: steps in unscaled time, so a time scale of 0 does not stop it.
    Tween SetUpdate(bool independentOfTimeScale) const;
    /// Binds the tween to `target`: found and killed through it, and dies with it.
    Tween SetTarget(Object* target) const;
    /// Ties the tween's life to `owner` too (typically the behaviour its callbacks call into).
    Tween SetLink(Object* owner) const;

    /// Called once, when the tween starts (after its delay).
    Tween OnStart(std::function<void()> fn) const;
    /// Called on every step, after the value was set.
    Tween OnUpdate(std::function<void()> fn) const;
    /// Called at the end of every loop.
    Tween OnStepComplete(std::function<void()> fn) const;
    /// Called once when the last loop ends (never for endless loops unless completed by hand).
    Tween OnComplete(std::function<void()> fn) const;
    /// Called when the tween is killed or ends, if its target still exists.
    Tween OnKill(std::function<void()> fn) const;

    /// Ends the tween; with complete=true it first jumps to its end value (running OnComplete).
    void Kill(bool complete = false) const;
    /// Jumps to the end value and ends the tween, running OnComplete. For endless loops, the end
    /// of the current loop.
    void Complete() const;
    void Pause() const;
    void Play() const;
    void TogglePause() const;

    /// Not yet ended (it may be paused or waiting for its delay).
    bool IsActive() const;
    /// Active and not paused.
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }
    /// Seconds played after the delay: across all loops, or within the current one.
    float Elapsed(bool includeLoops = true) const;
    /// Seconds of one loop, or of all loops (-1 when endless), without the delay.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    /// Id of the target object (null when unbound or ended).
    ObjectId Target() const;

    detail::TweenId Id() const { return id; }
    friend bool operator==(const Tween&, const Tween&) = default;

protected:
    detail::TweenCore* Core() const { return detail::TweenRegistry::Lookup(id); }
    /// The core when the handle may change it (live and not inside a sequence), else null.
    detail::TweenCore* OwnCore(const char* what) const;

private:
    detail::TweenId id;
};

static_assert(std::is_trivially_copyable_v<Tween>, "tween handles must stay trivially copyable");

}  // namespace snip
