#pragma once
// The state machine an animator runs: declared parameters, states that play clips, and
// transitions between them. A transition is taken on the first frame its conditions hold
// (triggers it uses are consumed); any-state transitions are checked before the current state's.
// Transitions with an exit time wait until the state has played that share of its clip.
// Controllers are shared, immutable assets: build one, then hand it to animators by shared_ptr.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace snip {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Trigger;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorState {
    std::string name;
    /// The clip played; null plays nothing (the state still has a name the desktop can show).
    std::shared_ptr<const AnimationClip> clip;
    /// Multiplies the animator's speed in this state.
    float speed = 1.0f;
    /// When set, the state does not advance by itself: its normalized time is this float
    /// parameter (0..1), so code scrubs the clip (a strip coming off as a swipe goes on).
    std::string timeParameter;
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    /// If: the bool is true, or the trigger is set. IfNot: the bool is false. The others compare a
    /// float or int parameter with the threshold.
    Mode mode = Mode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    /// The source state; empty is any state.
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    /// Normalized time of the source state at which an exit-time transition may be taken.
    float exitTime = 1.0f;
    /// An any-state transition may restart the state it leads to (a re-fired trigger replays).
    bool canTransitionToSelf = true;
};

class AnimatorController {
  public:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    /// Entered when the animator wakes; empty means the first state.
    std::string defaultState;

    /// Declares a parameter.
    AnimatorController& AddParameter(const std::string& name, AnimatorControllerParameterType type);
    /// Adds a state playing `clip` (null for none).
    AnimatorController& AddState(const std::string& name,
                                 std::shared_ptr<const AnimationClip> clip = nullptr);
    AnimatorController& AddTransition(AnimatorTransition transition);
    /// Any state -> `to` when `trigger` is set (declares the trigger).
    AnimatorController& AddTriggerTransition(const std::string& trigger, const std::string& to);
    /// Any state -> `to` when the bool `parameter` becomes `value` (declares the bool; no restart).
    AnimatorController& AddBoolTransition(const std::string& parameter, bool value, const std::string& to);
    /// Any state -> `to` when the int `parameter` equals `value` (declares the int; no restart).
    AnimatorController& AddIntTransition(const std::string& parameter, int value, const std::string& to);
    /// `from` -> `to` once `from` has played its clip to the end.
    AnimatorController& AddExitTransition(const std::string& from, const std::string& to);

    /// Index of the state named `name`, or -1.
    int FindState(const std::string& name) const;
    /// The declared parameter named `name`, or null.
    const AnimatorControllerParameter* FindParameter(const std::string& name) const;
};

}  // namespace snip
