/*
 * Runs an animator's state machine: setters store parameter values and log each accepted write,
 * and Step turns those values into state changes and clip events. A step takes condition
 * transitions first, then Advance moves the playhead and fires the events it crosses, then
 * exit-time transitions get their turn. State changes go through Enter, which raises a generation
 * counter. Event handlers may play another state or destroy the animator, so the firing code
 * compares that counter and a handle to itself after each call out, and stops when either has
 * changed. Parameter, state and event warnings are issued once per name through a shared set.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/anim/animation_event_receiver.h"
#include "engine/anim/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace snip {

namespace {
// Bounds the work of one step when a tiny looping clip meets a long frame.
constexpr int kMaxLoopsPerStep = 1000;
// Playheads are float sums of frame times: 60 steps of 1/60 s must reach an event at 1 s.
constexpr float kTimeEpsilon = 1e-4f;
}  // namespace

void Animator::Awake() {
    if (World* w = gameObject()->world()) w->GetSystem<AnimationSystem>().Register(this);
    InitialiseFromController();
}

// Fills in only what is absent: parameters already written keep their value and type, and a state
// index that still fits the controller is kept. Otherwise the start state is entered. Play and
// Step call this again when the controller pointer has changed since the last call.
void Animator::InitialiseFromController() {
    const AnimatorController* ctrl = runtimeAnimatorController.get();
    // Stored before the null check, so clearing the controller and assigning the same one again
    // counts as a change.
    initialisedFor = ctrl;
    if (!ctrl) return;
    for (const auto& p : ctrl->parameters) {
        if (params.count(p.name)) continue;
        Parameter& v = params[p.name];
        v.type = p.type;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // A trigger starts unset whatever its declared default bool says.
        v.b = p.type == AnimatorControllerParameterType::Trigger ? false : p.defaultBool;
    }
    if (stateIndex < 0 || stateIndex >= static_cast<int>(ctrl->states.size())) {
        stateIndex = -1;
        // With no default name the first state is used, or -1 when there are none. A default name
        // that is not found also leaves -1, with a warning, and does not fall back to the first
        // state.
        int start = ctrl->defaultState.empty() ? (ctrl->states.empty() ? -1 : 0)
                                               : ctrl->FindState(ctrl->defaultState);
        if (start < 0 && !ctrl->defaultState.empty())
            Log::Warning("Animator on '" + gameObject()->name + "': no default state '" + ctrl->defaultState +
                         "'");
        if (start >= 0) Enter(start, 0.0f);
    }
}

void Animator::Record(AnimatorCall::Kind kind, const std::string& parameter, float value) {
    history.push_back({kind, parameter, value, Time::frameCount()});
}

// A mismatch with the declaration only warns; the value is still stored and the parameter takes
// the type of the latest write. Controllers that declare no parameters are not checked at all.
Animator::Parameter& Animator::Write(const std::string& parameter, AnimatorControllerParameterType type) {
    if (const AnimatorController* ctrl = runtimeAnimatorController.get(); ctrl && !ctrl->parameters.empty()) {
        const AnimatorControllerParameter* declared = ctrl->FindParameter(parameter);
        if ((!declared || declared->type != type) && warned.insert("param:" + parameter).second) {
            Log::Warning("Animator on '" + gameObject()->name + "': parameter '" + parameter +
                         (declared ? "' has another type" : "' does not exist"));
        }
    }
    Parameter& p = params[parameter];
    p.type = type;
    return p;
}

const Animator::Parameter* Animator::Read(const std::string& parameter) const {
    auto it = params.find(parameter);
    return it == params.end() ? nullptr : &it->second;
}

void Animator::SetSpeed(float value) {
    // A NaN or infinity would spread into the playhead through the product in Step, so it is
    // neither stored nor recorded.
    if (!std::isfinite(value)) {
        Log::Warning("Animator on '" + gameObject()->name + "': ignored a non-finite speed");
        return;
    }
    playbackSpeed = value;
    Record(AnimatorCall::Kind::SetSpeed, "", value);
}

void Animator::SetTrigger(const std::string& parameter) {
    // The flag stays up until a transition that tests it is taken or ResetTrigger clears it.
    // Setting it twice before then leaves two history entries but only one pending trigger.
    Write(parameter, AnimatorControllerParameterType::Trigger).b = true;
    Record(AnimatorCall::Kind::SetTrigger, parameter, 1.0f);
}

void Animator::ResetTrigger(const std::string& parameter) {
    Write(parameter, AnimatorControllerParameterType::Trigger).b = false;
    Record(AnimatorCall::Kind::ResetTrigger, parameter, 0.0f);
}

bool Animator::GetTrigger(const std::string& parameter) const {
    const Parameter* p = Read(parameter);
    return p && p->type == AnimatorControllerParameterType::Trigger && p->b;
}

void Animator::SetBool(const std::string& parameter, bool value) {
    Write(parameter, AnimatorControllerParameterType::Bool).b = value;
    Record(AnimatorCall::Kind::SetBool, parameter, value ? 1.0f : 0.0f);
}

bool Animator::GetBool(const std::string& parameter) const {
    const Parameter* p = Read(parameter);
    return p && p->b;
}

void Animator::SetInteger(const std::string& parameter, int value) {
    Write(parameter, AnimatorControllerParameterType::Int).i = value;
    // Only the history copy is a float, so large integers may be rounded there while the parameter
    // stays exact.
    Record(AnimatorCall::Kind::SetInteger, parameter, static_cast<float>(value));
}

int Animator::GetInteger(const std::string& parameter) const {
    const Parameter* p = Read(parameter);
    return p ? p->i : 0;
}

void Animator::SetFloat(const std::string& parameter, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("Animator on '" + gameObject()->name + "': ignored a non-finite value for '" +
                     parameter + "'");
        return;
    }
    Write(parameter, AnimatorControllerParameterType::Float).f = value;
    Record(AnimatorCall::Kind::SetFloat, parameter, value);
}

float Animator::GetFloat(const std::string& parameter) const {
    const Parameter* p = Read(parameter);
    return p ? p->f : 0.0f;
}

std::vector<AnimatorCall> Animator::CallsOf(AnimatorCall::Kind kind, const std::string& parameter) const {
    std::vector<AnimatorCall> out;
    for (const auto& c : history)
        if (c.kind == kind && (parameter.empty() || c.name == parameter)) out.push_back(c);
    return out;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    // Recorded before the lookup, so a Play of an unknown state still shows in the history.
    Record(AnimatorCall::Kind::Play, stateName, normalizedTime);
    const AnimatorController* ctrl = runtimeAnimatorController.get();
    int index = ctrl ? ctrl->FindState(stateName) : -1;
    if (index < 0) {
        if (warned.insert("state:" + stateName).second)
            Log::Warning("Animator on '" + gameObject()->name + "': no state '" + stateName + "' to play");
        return;
    }
    // Loads the new controller's defaults before entering. If there was no valid state, this also
    // enters the start state, which then precedes the played one in the state history.
    if (initialisedFor != ctrl) InitialiseFromController();
    const AnimatorState& st = ctrl->states[static_cast<size_t>(index)];
    float len = st.clip ? st.clip->length : 0.0f;
    // A start of 0.25 in a 2 s clip enters at 0.5 s. Values above 1 are clamped, so a looping clip
    // cannot be started in a later loop.
    Enter(index, math::Clamp01(normalizedTime) * len);
}

const std::string& Animator::CurrentStateName() const {
    // Gives the function something lasting to return by reference when there is no state.
    static const std::string none;
    const AnimatorController* ctrl = runtimeAnimatorController.get();
    if (!ctrl || stateIndex < 0 || stateIndex >= static_cast<int>(ctrl->states.size())) return none;
    return ctrl->states[static_cast<size_t>(stateIndex)].name;
}

float Animator::CurrentNormalizedTime() const {
    const AnimatorController* ctrl = runtimeAnimatorController.get();
    if (!ctrl || stateIndex < 0 || stateIndex >= static_cast<int>(ctrl->states.size())) return 0.0f;
    const AnimatorState& st = ctrl->states[static_cast<size_t>(stateIndex)];
    float len = st.clip ? st.clip->length : 0.0f;
    // A state without a clip, or with an empty one, counts as fully played, so an exit time of 1
    // is met at once.
    if (len <= 0.0f) return 1.0f;
    // After two full loops of a 2 s clip, 0.5 s into the third, this gives 2.25.
    return static_cast<float>(loops) + stateTime / len;
}

EventToken Animator::AddEventHandler(const std::string& functionName,
                                     std::function<void(const AnimationEvent&)> handler) {
    return handlers[functionName].Add(std::move(handler));
}

bool Animator::RemoveEventHandler(const std::string& functionName, EventToken token) {
    auto it = handlers.find(functionName);
    return it != handlers.end() && it->second.Remove(token);
}

// Re-entering the current state also raises the generation, so a restart ends the old run's events
// just as a change of state does.
void Animator::Enter(int state, float timeSeconds) {
    stateIndex = state;
    stateTime = timeSeconds;
    loops = 0;
    // Makes the next Advance include events lying exactly on the start time, which it would
    // otherwise treat as already fired.
    justEntered = true;
    ++generation;
    stateHistory.push_back({CurrentStateName(), Time::frameCount()});
}

bool Animator::Holds(const AnimatorCondition& c) const {
    const Parameter* p = Read(c.parameter);
    // An unknown parameter reads as false: IfNot holds and every other mode fails, even Less with
    // a positive threshold.
    if (!p) return c.mode == AnimatorCondition::Mode::IfNot;
    float value = p->type == AnimatorControllerParameterType::Int ? static_cast<float>(p->i) : p->f;
    switch (c.mode) {
        case AnimatorCondition::Mode::If:
            return p->b;
        case AnimatorCondition::Mode::IfNot:
            return !p->b;
        case AnimatorCondition::Mode::Greater:
            return value > c.threshold;
        case AnimatorCondition::Mode::Less:
            return value < c.threshold;
        case AnimatorCondition::Mode::Equals:
            return value == c.threshold;
        case AnimatorCondition::Mode::NotEqual:
            return value != c.threshold;
    }
    return false;
}

// Takes at most one transition per call, the first that qualifies. The flag selects which kind is
// considered, so transitions with and without an exit time are handled in separate calls.
bool Animator::TryTransitions(bool exitTimePass) {
    const AnimatorController* ctrl = runtimeAnimatorController.get();
    if (!ctrl) return false;
    const std::string current = CurrentStateName();
    // Any-state transitions first, then the current state's, each in the order declared.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : ctrl->transitions) {
            bool anyState = t.from.empty();
            if (anyState != (pass == 0)) continue;
            if (!anyState && t.from != current) continue;
            if (t.hasExitTime != exitTimePass) continue;
            // The normalized time keeps growing over loops, so an exit time of 1.5 is met halfway
            // through a looping clip's second round.
            if (exitTimePass && CurrentNormalizedTime() + kTimeEpsilon < t.exitTime) continue;
            int target = ctrl->FindState(t.to);
            if (target < 0) {
                if (warned.insert("state:" + t.to).second)
                    Log::Warning("Animator on '" + gameObject()->name + "': transition to missing state '" +
                                 t.to + "'");
                continue;
            }
            // Applies only to any-state transitions; one that names its own source as the target
            // still restarts it.
            if (anyState && !t.canTransitionToSelf && target == stateIndex) continue;
            bool ok = true;
            for (const auto& c : t.conditions) ok = ok && Holds(c);
            if (!ok) continue;
            // Triggers are consumed only once all conditions hold, so a trigger paired with a
            // condition that fails stays set for later frames.
            for (const auto& c : t.conditions) {
                auto it = params.find(c.parameter);
                if (it != params.end() && it->second.type == AnimatorControllerParameterType::Trigger)
                    it->second.b = false;
            }
            Enter(target, 0.0f);
            return true;
        }
    }
    return false;
}

// Fires events in (from, to], or [from, to] when includeFrom is set, so adjoining steps do not
// repeat an event on their shared edge: after a step ending at 0.5 s, an event at 0.5 s is skipped
// by the next. The tolerance shifts both edges alike. False means the state changed or the
// animator is gone, and the caller must not touch members.
bool Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom) {
    Handle<Animator> self(this);
    const uint64_t gen = generation;
    for (const AnimationEvent& e : clip.events) {
        bool inside = includeFrom ? (e.time >= from - kTimeEpsilon) : (e.time > from + kTimeEpsilon);
        if (!inside || e.time > to + kTimeEpsilon) continue;
        // A copy: a handler may replace the controller and with it the clip.
        AnimationEvent copy = e;
        bool handled = false;
        auto it = handlers.find(copy.functionName);
        if (it != handlers.end() && it->second.Count() > 0) {
            handled = true;
            it->second.Raise(copy);
            // The handle is tested first because reading the generation needs a live animator.
            if (!self || generation != gen) return false;
        }
        if (SendToReceivers(copy)) handled = true;
        if (!self || generation != gen) return false;
        if (!handled && warned.insert("event:" + copy.functionName).second)
            Log::Warning("Animator on '" + gameObject()->name + "': event '" + copy.functionName + "' of clip '" +
                         clip.name + "' has no handler");
    }
    return true;
}

bool Animator::SendToReceivers(const AnimationEvent& e) {
    // Handles: a receiver may destroy a component (or this animator) of the object.
    std::vector<Handle<Component>> receivers;
    for (AnimationEventReceiver* r : gameObject()->GetComponents<AnimationEventReceiver>())
        if (auto* c = dynamic_cast<Component*>(r)) receivers.emplace_back(c);
    Handle<Animator> self(this);
    const uint64_t gen = generation;
    bool handled = false;
    for (const Handle<Component>& h : receivers) {
        Component* c = h.Get();
        // Casting a null pointer yields null, so a receiver whose handle no longer resolves is
        // skipped.
        auto* r = dynamic_cast<AnimationEventReceiver*>(c);
        if (!r) continue;
        if (r->OnAnimationEvent(e)) handled = true;
        if (!self || generation != gen) break;
    }
    return handled;
}

// The caller must keep the controller alive, since the state is used by reference; Step does so.
void Animator::Advance(float seconds) {
    const AnimatorController* ctrl = runtimeAnimatorController.get();
    if (!ctrl || stateIndex < 0) return;
    const AnimatorState& st = ctrl->states[static_cast<size_t>(stateIndex)];
    // Shares ownership so the clip outlives a handler that replaces the controller while its
    // events are being walked.
    std::shared_ptr<const AnimationClip> clip = st.clip;
    const float len = clip ? std::max(0.0f, clip->length) : 0.0f;
    Handle<Animator> self(this);
    const uint64_t gen = generation;

    if (!st.timeParameter.empty()) {
        // Scrubbed by a parameter: events fire as the playhead moves forward over them.
        float target = math::Clamp01(GetFloat(st.timeParameter)) * len;
        bool include = justEntered;
        justEntered = false;
        float from = stateTime;
        stateTime = target;
        // Moving backwards fires nothing, but events passed again on the way forward fire again.
        if (clip && target > from) FireEvents(*clip, from, target, include);
        return;
    }
    // A negative speed holds the clip in place; it does not play backwards.
    if (seconds < 0.0f) seconds = 0.0f;
    bool include = justEntered;
    justEntered = false;
    if (!clip) {
        stateTime += seconds;
        return;
    }
    // Zero-length looping clips are handled here too, because the loop below could never use up
    // its time on them.
    if (!clip->loop || len <= 0.0f) {
        float from = stateTime;
        float to = len <= 0.0f ? 0.0f : std::min(len, stateTime + seconds);
        // Snaps a playhead just short of the end onto it, so summed frame times reach a normalized
        // time of exactly 1.
        if (to >= len - kTimeEpsilon) to = len;
        stateTime = to;
        // Once the clip has ended, from equals to and nothing fires again; on entry the include
        // flag still lets events at the start through.
        if (to > from || include) FireEvents(*clip, from, to, include);
        return;
    }
    float remaining = seconds;
    // With a 0.5 s clip at 0.4 s and 0.7 s to spend, the passes run 0.4 to 0.5, 0 to 0.5 and 0 to
    // 0.1, adding two loops. Landing exactly on the end leaves no time but sets include, so one
    // more pass fires the events at 0 in the same step. Time left over at the pass limit is
    // dropped.
    for (int n = 0; n < kMaxLoopsPerStep && (remaining > 0.0f || include); ++n) {
        float from = stateTime;
        float to = std::min(len, from + remaining);
        if (to >= len - kTimeEpsilon) to = len;
        // A remainder too small to move the playhead (a rounding crumb of the frame's time)
        // would repeat this empty pass up to the limit.
        if (to == from && to < len && !include) break;
        remaining = std::max(0.0f, remaining - (to - from));
        // Set before firing, so handlers read the new playhead and a Play from one of them is not
        // overwritten afterwards.
        stateTime = to;
        if (!FireEvents(*clip, from, to, include) || !self || generation != gen) return;
        include = false;
        if (stateTime >= len) {
            // Each new loop starts at 0, where events at time 0 fire again.
            stateTime = 0.0f;
            ++loops;
            include = true;
        }
    }
}

void Animator::Step(float dt) {
    // Keeps the controller alive through the whole step even if a handler assigns another.
    std::shared_ptr<const AnimatorController> hold = runtimeAnimatorController;
    if (!hold) return;
    if (initialisedFor != hold.get()) InitialiseFromController();
    Handle<Animator> self(this);
    // A state entered here is advanced by the full step below, in the same frame.
    TryTransitions(false);
    const AnimatorController* ctrl = hold.get();
    if (stateIndex < 0 || stateIndex >= static_cast<int>(ctrl->states.size())) return;
    float stateSpeed = ctrl->states[static_cast<size_t>(stateIndex)].speed;
    Advance(dt * playbackSpeed * stateSpeed);
    if (!self) return;
    // Runs after the advance so a state that reaches its exit time leaves in this frame; the state
    // it leads to starts advancing on the next step.
    TryTransitions(true);
}

}  // namespace snip
