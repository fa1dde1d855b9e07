#pragma once
// An animator: trigger, bool, int and float parameters, a speed, and a state machine (an
// AnimatorController) whose current state plays a clip. The animation system steps every live
// animator after Update (and after delayed calls and routines): first transitions whose
// conditions hold are taken, then the clip advances by deltaTime x speed x the state's speed and
// fires the events it passes, then exit-time transitions are taken. Every parameter write and
// Play is recorded in History() in order, with its frame, for tests and the desktop's motion.
//
// Events call, at once and in the order the events lie on the clip, the handlers registered on
// the animator under the event's function name, then every AnimationEventReceiver component on the
// animator's own object (the clip's operation on the animated object). A handler that changes the
// state (Play, a trigger it sets is only seen next frame) ends the events of the old state for
// that step. An event that neither runs is reported once.
//
// Disabling the animator (or its object) pauses it; parameters can still be set and are kept.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

namespace snip {

/// One recorded write to an animator.
struct AnimatorCall {
    enum class Kind { SetTrigger, ResetTrigger, SetBool, SetInteger, SetFloat, Play, SetSpeed };
    Kind kind = Kind::SetTrigger;
    std::string name;
    /// The value written: bools as 0/1, ints as floats; the normalized time for Play.
    float value = 0.0f;
    int64_t frame = 0;
    friend bool operator==(const AnimatorCall&, const AnimatorCall&) = default;
};

class Animator : public Behaviour {
  public:
    enum class UpdateMode { Normal, UnscaledTime };

    /// The state machine; null means parameters are only stored and recorded.
    std::shared_ptr<const AnimatorController> runtimeAnimatorController;
    UpdateMode updateMode = UpdateMode::Normal;

    float speed() const { return playbackSpeed; }
    void SetSpeed(float value);

    void SetTrigger(const std::string& parameter);
    void ResetTrigger(const std::string& parameter);
    /// True while the trigger is set and not yet consumed by a transition.
    bool GetTrigger(const std::string& parameter) const;
    void SetBool(const std::string& parameter, bool value);
    bool GetBool(const std::string& parameter) const;
    void SetInteger(const std::string& parameter, int value);
    int GetInteger(const std::string& parameter) const;
    void SetFloat(const std::string& parameter, float value);
    float GetFloat(const std::string& parameter) const;

    /// Enters `stateName` at once at `normalizedTime` of its clip.
    void Play(const std::string& stateName, float normalizedTime = 0.0f);

    /// Every write in order since the animator was made (or the history cleared).
    const std::vector<AnimatorCall>& History() const { return history; }
    void ClearHistory() { history.clear(); }
    /// The calls of one kind (and name, when given), in order.
    std::vector<AnimatorCall> CallsOf(AnimatorCall::Kind kind, const std::string& callName = "") const;

    struct StateEntry {
        std::string state;
        int64_t frame = 0;
    };
    /// Every state entered, in order.
    const std::vector<StateEntry>& StateHistory() const { return stateHistory; }
    /// Name of the current state; empty without one.
    const std::string& CurrentStateName() const;
    bool IsInState(const std::string& state) const { return stateIndex >= 0 && CurrentStateName() == state; }
    /// Seconds into the current state's clip (within one loop).
    float CurrentStateTime() const { return stateTime; }
    /// Share of the current clip played: 0..1, growing past 1 with loops.
    float CurrentNormalizedTime() const;

    /// Adds a handler for events naming `functionName`.
    EventToken AddEventHandler(const std::string& functionName,
                               std::function<void(const AnimationEvent&)> handler);
    bool RemoveEventHandler(const std::string& functionName, EventToken token);

    /// Advances the state machine by `dt` seconds (before speed); the animation system calls it.
    void Step(float dt);

    void Awake() override;

  private:
    struct Parameter {
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    void Record(AnimatorCall::Kind kind, const std::string& parameter, float value);
    Parameter& Write(const std::string& parameter, AnimatorControllerParameterType type);
    const Parameter* Read(const std::string& parameter) const;
    bool Holds(const AnimatorCondition& c) const;
    bool TryTransitions(bool exitTimePass);
    void Enter(int state, float timeSeconds);
    void Advance(float seconds);
    bool FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom);
    /// Asks every receiver on the object to run `e`; true when one did.
    bool SendToReceivers(const AnimationEvent& e);
    void InitialiseFromController();

    float playbackSpeed = 1.0f;
    std::map<std::string, Parameter> params;
    std::vector<AnimatorCall> history;
    std::vector<StateEntry> stateHistory;
    std::map<std::string, Event<const AnimationEvent&>> handlers;
    std::set<std::string> warned;
    const AnimatorController* initialisedFor = nullptr;
    int stateIndex = -1;
    float stateTime = 0.0f;
    int loops = 0;
    bool justEntered = false;
    uint64_t generation = 0;
};

}  // namespace snip
