/*
 * Keeps tweens in a table of generation-checked ids, moves each core through time, and lets
 * handles configure and control it. Goto carries time forward or back: it waits out the delay,
 * starts the tween once, works out the loops, applies the position through ApplyAt, then runs the
 * callbacks in a fixed order. A finished tween without a parent kills itself; one inside a
 * sequence stays so that it can be rewound. Callbacks may kill or complete the tween while it
 * steps, which is why liveness is checked repeatedly and CompleteNow can be deferred.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "engine/tween/sequence.h"

namespace snip {
namespace detail {
namespace {

// The engine's timing tolerance: 60 steps of 1/60 s reach 1 s.
constexpr double kTimeEpsilon = 1e-6;
// Bounds the OnStepComplete calls of one step when a frame spans many short loops.
constexpr int64_t kMaxLoopCallbacksPerStep = 1000;

// Slots are reused, so each release raises the generation: an id {3, 1} stops matching once slot 3
// is at generation 2.
struct Slot {
    TweenCore* core = nullptr;
    uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is the null id
    std::vector<uint32_t> freeList;
};

Table& Tweens() {
    // Built on first use, so it does not depend on the order in which files set up their globals.
    static Table table;
    return table;
}

void Fire(const std::function<void()>& fn) {
    if (!fn) return;
    // A copy: the callback may replace (and so destroy) the stored function.
    std::function<void()> call = fn;
    call();
}

}  // namespace

TweenId TweenRegistry::Register(TweenCore* core) {
    Table& t = Tweens();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].core = core;
    return {index, t.slots[index].generation};
}

void TweenRegistry::Unregister(TweenId id) {
    Table& t = Tweens();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& s = t.slots[id.index];
    // A stale id must not free a slot that another tween now holds.
    if (s.generation != id.generation) return;
    s.core = nullptr;
    // Generation 0 is skipped on wrap-around, so no registered id carries it.
    if (++s.generation == 0) s.generation = 1;
    t.freeList.push_back(id.index);
}

TweenCore* TweenRegistry::Lookup(TweenId id) {
    if (id.index == 0) return nullptr;
    Table& t = Tweens();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.core : nullptr;
}

// ---------------------------------------------------------------- core

TweenCore::~TweenCore() {
    if (id) TweenRegistry::Unregister(id);
}

// The delay counts once, not per loop: delay 0.5 with three loops of 2 s gives 6.5. An endless
// tween counts as one loop.
double TweenCore::FullDuration() const {
    return static_cast<double>(delay) + LoopDuration() * static_cast<double>(loops < 0 ? 1 : loops);
}

// The has flags tell a tween that was given no object from one whose object is gone.
bool TweenCore::TargetsAlive() const { return (!hasTarget || target) && (!hasLink || link); }

float TweenCore::EaseAt(float p) const {
    if (easeFunction) return easeFunction(p);
    if (curve) {
        const float t0 = curve->StartTime();
        const float t1 = curve->EndTime();
        // Progress is spread over the curve's own time range: keys from 2 to 4 and p = 0.25 read
        // time 2.5.
        return curve->Evaluate(t0 + (t1 - t0) * p);
    }
    return Eases::Evaluate(ease, p, overshoot);
}

// Turns a place in a loop into progress for SetProgress. Incremental loops pass their index along
// as the cycle. The last argument is 1 at the exact end, 0 at the exact start and -1 for other
// progress.
void TweenCore::ApplyAt(double inLoop, int64_t loopIndex, bool exact) {
    const double d = LoopDuration();
    const bool backward = loopType == LoopType::Yoyo && (loopIndex % 2) == 1;
    const int64_t cycle = loopType == LoopType::Incremental ? loopIndex : 0;
    if (exact) {
        // The way back of a yoyo ends at its start, so the test is flipped for it.
        const bool atEnd = (inLoop >= d) != backward;
        const float want = atEnd ? 1.0f : 0.0f;
        // A designer curve may end elsewhere than 1 (there and back): then its own end counts.
        const float eased = (curve || easeFunction) ? EaseAt(want) : want;
        if (eased == want) {
            SetProgress(want, cycle, atEnd ? 1 : 0);
        } else {
            SetProgress(eased, cycle, -1);
        }
        return;
    }
    float p = d > 0.0 ? static_cast<float>(std::clamp(inLoop / d, 0.0, 1.0)) : 1.0f;
    // Reversed before easing, so the way back retraces the same curve.
    if (backward) p = 1.0f - p;
    SetProgress(EaseAt(p), cycle, -1);
}

int64_t TweenCore::LoopsAt(double t, double d) const {
    if (d <= 0.0) return loops < 0 ? 1 : loops;
    // The tolerance counts a loop that rounding left just short: t = 0.9999999 with d = 0.5 gives
    // 2, not 1.
    double n = std::floor((t + kTimeEpsilon) / d);
    // Converting a double beyond the int64_t range is undefined, so it is capped first.
    if (n > static_cast<double>(std::numeric_limits<int64_t>::max() / 2)) n = static_cast<double>(std::numeric_limits<int64_t>::max() / 2);
    auto count = static_cast<int64_t>(n);
    return loops < 0 ? count : std::min<int64_t>(count, loops);
}

void TweenCore::Goto(double to) {
    if (killed) return;
    if (started && to == elapsed) return;
    const double from = elapsed;
    elapsed = to;
    going = true;
    if (!started) {
        if (elapsed + kTimeEpsilon < static_cast<double>(delay)) {
            going = false;
            return;
        }
        // Set before Startup and onStart, so code run by them already sees the tween as started.
        started = true;
        Startup();
        if (Alive()) Fire(onStart);
        if (!Alive()) {
            going = false;
            return;
        }
    }
    const double d = LoopDuration();
    if (d <= 0.0 && loops < 0) {
        // Endless loops of nothing would never end a frame.
        Log::Warning("A tween of zero duration cannot loop forever; it plays once");
        loops = 1;
    }
    const double t = std::max(0.0, elapsed - static_cast<double>(delay));
    const int64_t now = LoopsAt(t, d);
    const bool finished = loops >= 0 && now >= loops;
    const bool forward = to >= from;
    // With three loops of 1 s, a step from 0 to 2.5 gives now = 2 and crossed = 2: the end of loop
    // 1 is applied, then 0.5 into loop 2, and onStepComplete runs twice.
    const int64_t crossed = forward ? std::max<int64_t>(0, now - completedLoops) : 0;
    const bool completing = forward && finished && !completeFired;

    if (finished) {
        ApplyAt(d, loops - 1, true);
    } else {
        // A loop that ended in this step shows its end before the next one goes on.
        if (crossed > 0 && Alive()) ApplyAt(d, now - 1, true);
        // The tolerance in LoopsAt can make the remainder slightly negative, hence the clamp.
        if (Alive()) ApplyAt(std::clamp(t - static_cast<double>(now) * d, 0.0, std::max(d, 0.0)), now, false);
    }
    completedLoops = now;
    // Moving back before the end clears the flag, so a child can complete again in the next loop
    // of its sequence.
    completeFired = forward ? (completeFired || finished) : finished;

    if (Alive()) Fire(onUpdate);
    for (int64_t i = 0; i < std::min(crossed, kMaxLoopCallbacksPerStep) && Alive(); ++i) Fire(onStepComplete);
    if (completing && Alive()) Fire(onComplete);
    // Cleared first, because CompleteNow only defers while this is set.
    going = false;
    if (completing && parent == nullptr) {
        if (!killed) Kill(true);
    } else if (pendingComplete && Alive()) {
        pendingComplete = false;
        CompleteNow();
    }
}

void TweenCore::CompleteNow() {
    if (killed) return;
    if (going) {
        // Called from one of this tween's own callbacks: finish that step first.
        pendingComplete = true;
        return;
    }
    if (!TargetsAlive()) {
        Kill(false);
        return;
    }
    // An endless tween ends with its current loop: 4 loops done makes the count 5.
    if (loops < 0) loops = static_cast<int>(std::min<int64_t>(completedLoops + 1, std::numeric_limits<int>::max()));
    Goto(FullDuration());
    // A tween of zero length that had already run its end only needs ending.
    if (!killed && parent == nullptr) Kill(true);
}

void TweenCore::Kill(bool fireOnKill) {
    if (killed) return;
    // Marked first and unregistered next, so a Kill from inside onKill returns at once and lookups
    // by the old id already fail.
    killed = true;
    if (id) {
        TweenRegistry::Unregister(id);
        id = {};
    }
    OnKilled();
    if (fireOnKill && TargetsAlive()) Fire(onKill);
}

}  // namespace detail

// ---------------------------------------------------------------- handle

using detail::TweenCore;

// Control calls go through here, since a child's time belongs to its sequence; a null result makes
// them do nothing.
detail::TweenCore* Tween::OwnCore(const char* what) const {
    TweenCore* c = Core();
    if (!c) return nullptr;
    if (c->parent) {
        Log::Warning(std::string("A tween inside a sequence cannot be ") + what + " on its own; use the sequence");
        return nullptr;
    }
    return c;
}

Tween Tween::SetEase(Ease e, float overshoot) const {
    if (TweenCore* c = Core()) {
        c->ease = e;
        c->overshoot = overshoot;
        // EaseAt prefers a function, then a curve, so both must go for the named ease to count.
        c->curve.reset();
        c->easeFunction = nullptr;
    }
    return *this;
}

Tween Tween::SetEase(const AnimationCurve& curve) const {
    if (TweenCore* c = Core()) {
        if (curve.length() == 0) {
            Log::Warning("A tween ease curve has no keys; keeping the previous ease");
            return *this;
        }
        // A private copy, so the caller may change or drop its curve.
        c->curve = std::make_shared<const AnimationCurve>(curve);
        c->easeFunction = nullptr;
    }
    return *this;
}

Tween Tween::SetEase(std::function<float(float)> fn) const {
    if (TweenCore* c = Core()) {
        // An empty function falls back to the named ease, as the curve is dropped too.
        c->easeFunction = std::move(fn);
        c->curve.reset();
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    // The comparison is false for NaN, so that also becomes 0.
    if (TweenCore* c = Core()) c->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
    if (TweenCore* c = Core()) {
        if (count == 0 || count < -1) {
            Log::Warning("A tween loop count of " + std::to_string(count) + " is not a count; playing once");
            count = 1;
        }
        if (count == -1 && c->parent) {
            Log::Warning("A tween inside a sequence cannot loop forever; playing once");
            count = 1;
        }
        c->loops = count;
        c->loopType = type;
    }
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    if (TweenCore* c = Core()) c->relative = relative;
    return *this;
}

Tween Tween::From() const {
    TweenCore* c = Core();
    if (!c) return *this;
    if (c->started) {
        Log::Warning("From() must be set before a tween starts; ignored");
    } else if (!c->TargetsAlive()) {
        return *this;
    } else if (!c->ApplyFrom()) {
        Log::Warning("This kind of tween cannot play From(); ignored");
    }
    return *this;
}

Tween Tween::SetUpdate(bool independentOfTimeScale) const {
    if (TweenCore* c = Core()) c->unscaled = independentOfTimeScale;
    return *this;
}

Tween Tween::SetTarget(Object* target) const {
    if (TweenCore* c = Core()) {
        c->target = Handle<Object>(target);
        // A null target clears the flag, so TargetsAlive stops asking about it.
        c->hasTarget = target != nullptr;
    }
    return *this;
}

Tween Tween::SetLink(Object* owner) const {
    if (TweenCore* c = Core()) {
        c->link = Handle<Object>(owner);
        c->hasLink = owner != nullptr;
    }
    return *this;
}

Tween Tween::OnStart(std::function<void()> fn) const {
    if (TweenCore* c = Core()) c->onStart = std::move(fn);
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> fn) const {
    if (TweenCore* c = Core()) c->onUpdate = std::move(fn);
    return *this;
}

Tween Tween::OnStepComplete(std::function<void()> fn) const {
    if (TweenCore* c = Core()) c->onStepComplete = std::move(fn);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> fn) const {
    if (TweenCore* c = Core()) c->onComplete = std::move(fn);
    return *this;
}

Tween Tween::OnKill(std::function<void()> fn) const {
    if (TweenCore* c = Core()) c->onKill = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) const {
    TweenCore* c = OwnCore("killed");
    if (!c) return;
    if (complete) {
        c->CompleteNow();
    } else {
        c->Kill(true);
    }
}

void Tween::Complete() const {
    if (TweenCore* c = OwnCore("completed")) c->CompleteNow();
}

void Tween::Pause() const {
    if (TweenCore* c = OwnCore("paused")) c->paused = true;
}

void Tween::Play() const {
    if (TweenCore* c = OwnCore("played")) c->paused = false;
}

void Tween::TogglePause() const {
    if (TweenCore* c = OwnCore("paused")) c->paused = !c->paused;
}

bool Tween::IsActive() const {
    TweenCore* c = Core();
    return c && c->Alive();
}

bool Tween::IsPlaying() const {
    TweenCore* c = Core();
    if (!c || !c->Alive()) return false;
    // A paused sequence holds everything inside it, at any depth.
    for (TweenCore* p = c; p; p = static_cast<TweenCore*>(p->parent))
        if (p->paused) return false;
    return true;
}

float Tween::Elapsed(bool includeLoops) const {
    TweenCore* c = Core();
    if (!c) return 0.0f;
    const double d = c->LoopDuration();
    double t = std::max(0.0, c->elapsed - static_cast<double>(c->delay));
    if (c->loops >= 0) t = std::min(t, d * c->loops);
    // Delay 0.5, three loops of 2 s and elapsed 5 give 4.5 with loops counted and 0.5 without.
    if (!includeLoops) t = std::max(0.0, std::min(d, t - d * static_cast<double>(c->completedLoops)));
    return static_cast<float>(t);
}

float Tween::Duration(bool includeLoops) const {
    TweenCore* c = Core();
    if (!c) return 0.0f;
    const double d = c->LoopDuration();
    if (!includeLoops) return static_cast<float>(d);
    // -1 marks an endless tween; the delay is not included.
    return c->loops < 0 ? -1.0f : static_cast<float>(d * c->loops);
}

int Tween::CompletedLoops() const {
    TweenCore* c = Core();
    return c ? static_cast<int>(std::min<int64_t>(c->completedLoops, std::numeric_limits<int>::max())) : 0;
}

ObjectId Tween::Target() const {
    TweenCore* c = Core();
    // A dead handle and a tween without a target both give a default id.
    return c && c->hasTarget ? c->target.Id() : ObjectId{};
}

}  // namespace snip
