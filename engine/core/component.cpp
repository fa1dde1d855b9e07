/*
 * Runs a behaviour's coroutines and delayed calls and passes changes of its enabled flag to the
 * world. Routines are owned here, one heap entry each: StartRoutine runs the first stretch at
 * once, StepRoutines resumes the rest, and an entry marked as running is never erased, only
 * flagged until its frame has returned. Delayed calls are kept in the world's invocation list
 * instead, tied to their behaviour by handle and id, so without a world they do nothing.
 */
#include "engine/core/component.h"

#include <algorithm>
#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace snip {

Component::~Component() = default;

Transform* Component::transform() const { return owner ? owner->transform() : nullptr; }

// Returns a reference, so the ownerless case needs a string that outlives the call.
const std::string& Component::tag() const {
    static const std::string empty;
    return owner ? owner->tag : empty;
}

bool Component::CompareTag(const std::string& t) const { return owner && owner->tag == t; }

Behaviour::~Behaviour() {
    // Frames hold `this`; they must go before the members they use.
    routines.clear();
    // The world's lists now hold a dead entry.
    if (GameObject* g = gameObject())
        if (World* w = g->world()) {
            w->behaviourDeleted = true;
            // The slot is zeroed, not erased, because erasing would shift the positions that other
            // behaviours hold in frameSlot. An unlisted behaviour has UINT32_MAX there and fails
            // the bounds check.
            if (frameSlot < w->behaviourRuns.size()) w->behaviourRuns[frameSlot] = 0;
        }
}

void Behaviour::SetEnabled(bool value) {
    if (enabledFlag == value) return;
    // Set before the refresh, so the world and any callback it makes already read the new value.
    enabledFlag = value;
    GameObject* g = gameObject();
    if (g && g->world()) g->world()->RefreshBehaviour(*this, g->activeInHierarchy());
}

namespace {
RoutineId NextRoutineId() {
    static RoutineId next = 0;
    // Increments first, so the first id is 1 and 0 stays free to mean none. The counter is shared
    // by all behaviours.
    return ++next;
}

bool RunGuarded(Routine& routine, bool begin, const std::string& owner) {
    try {
        return begin ? routine.Begin() : routine.Step();
    } catch (const std::exception& e) {
        Log::Error("Routine of " + owner + " ended by an exception: " + e.what());
    } catch (...) {
        Log::Error("Routine of " + owner + " ended by an unknown exception");
    }
    // A throw counts as finished, so the caller drops the routine and doesn't resume it.
    return true;
}
}  // namespace

RoutineId Behaviour::StartRoutine(Routine routine) {
    GameObject* g = gameObject();
    if (!routine) return 0;
    if (!g || !g->activeInHierarchy() || g->IsPendingDestroy() || destroyedCalled) {
        Log::Warning("Routine couldn't be started because the game object '" + (g ? g->name : std::string("?")) +
                     "' is inactive");
        return 0;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = NextRoutineId();
    entry->routine = std::move(routine);
    // The raw pointer stays good if the routine starts others and the vector reallocates, since
    // entries are held by unique_ptr.
    RoutineEntry* e = entry.get();
    RoutineId id = e->id;
    routines.push_back(std::move(entry));
    if (World* w = g->world()) w->AddRoutineOwner(*this);
    // While this is set, a routine that stops itself is only flagged; erasing it would destroy the
    // frame being executed.
    e->running = true;
    bool done = RunGuarded(e->routine, true, g->name);
    e->running = false;
    if (done) StopRoutine(id);
    return id;
}

void Behaviour::StopRoutine(RoutineId id) {
    for (auto& e : routines) {
        if (e->id == id) e->stopRequested = true;
    }
    // Frames that are running (this call came from inside one) are destroyed when they return.
    routines.erase(std::remove_if(routines.begin(), routines.end(),
                                  [](const std::unique_ptr<RoutineEntry>& e) { return e->stopRequested && !e->running; }),
                   routines.end());
}

void Behaviour::StopAllRoutines() {
    for (auto& e : routines) e->stopRequested = true;
    routines.erase(std::remove_if(routines.begin(), routines.end(),
                                  [](const std::unique_ptr<RoutineEntry>& e) { return !e->running; }),
                   routines.end());
}

bool Behaviour::IsRoutineRunning(RoutineId id) const {
    return std::any_of(routines.begin(), routines.end(),
                       [id](const std::unique_ptr<RoutineEntry>& e) { return e->id == id && !e->stopRequested; });
}

size_t Behaviour::RoutineCount() const {
    return static_cast<size_t>(std::count_if(routines.begin(), routines.end(),
                                             [](const std::unique_ptr<RoutineEntry>& e) { return !e->stopRequested; }));
}

void Behaviour::StepRoutines() {
    const size_t count = routines.size();
    // The list can shrink during a step, when one routine stops another, hence the second bound.
    for (size_t i = 0; i < count && i < routines.size(); ++i) {
        RoutineEntry* e = routines[i].get();
        if (e->stopRequested || e->running) continue;
        e->running = true;
        bool done = RunGuarded(e->routine, false, gameObject() ? gameObject()->name : std::string("?"));
        e->running = false;
        if (done) e->stopRequested = true;
    }
    routines.erase(std::remove_if(routines.begin(), routines.end(),
                                  [](const std::unique_ptr<RoutineEntry>& e) { return e->stopRequested && !e->running; }),
                   routines.end());
}

void Behaviour::InvokeRepeatingImpl(InvokeKey key, std::function<void()> fn, float delay, float interval) {
    GameObject* g = gameObject();
    World* w = g ? g->world() : nullptr;
    if (!w) return;
    World::Invocation inv;
    inv.owner = Handle<Behaviour>(this);
    inv.key = key;
    inv.fn = std::move(fn);
    // A negative delay counts as zero: at time 10, a delay of 2 is due at 12 and a delay of -1 at
    // 10.
    inv.due = w->TimeSeconds() + (delay > 0.0f ? delay : 0.0f);
    inv.interval = interval;
    inv.createdFrame = w->FrameCount();
    // Rises with each call queued in this world, so it records the order of creation even between
    // equal due times.
    inv.sequence = ++w->invocationSequence;
    w->invocations.push_back(std::make_unique<World::Invocation>(std::move(inv)));
}

void Behaviour::CancelInvokeImpl(const InvokeKey* key) {
    GameObject* g = gameObject();
    World* w = g ? g->world() : nullptr;
    if (!w) return;
    for (auto& inv : w->invocations) {
        if (inv->cancelled || inv->owner.Id() != Id()) continue;
        // A null key matches every call of this behaviour. Entries are only marked, so the list
        // keeps its size and the function can be called while it is being walked.
        if (!key || inv->key == *key) inv->cancelled = true;
    }
}

bool Behaviour::IsInvokingImpl(const InvokeKey* key) const {
    GameObject* g = gameObject();
    World* w = g ? g->world() : nullptr;
    if (!w) return false;
    for (const auto& inv : w->invocations) {
        if (inv->cancelled || inv->owner.Id() != Id()) continue;
        if (!key || inv->key == *key) return true;
    }
    return false;
}

}  // namespace snip
