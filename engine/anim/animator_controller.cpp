/*
 * Builds an animator's state graph through chained calls and looks up its entries by name. Each
 * Add method appends to the public vectors and returns the controller; the trigger, bool and int
 * helpers first declare the parameter they test, then hand a finished transition to AddTransition.
 * Transitions refer to states by name and are not checked here, so they may be added before the
 * states they join.
 */
#include "engine/anim/animator_controller.h"

namespace snip {

AnimatorController& AnimatorController::AddParameter(const std::string& name,
                                                     AnimatorControllerParameterType type) {
    // The first declaration of a name wins: adding it again, even with another type, changes
    // nothing, so several transitions can share one parameter.
    if (!FindParameter(name)) {
        AnimatorControllerParameter p;
        p.name = name;
        p.type = type;
        parameters.push_back(p);
    }
    return *this;
}

AnimatorController& AnimatorController::AddState(const std::string& name,
                                                 std::shared_ptr<const AnimationClip> clip) {
    AnimatorState s;
    s.name = name;
    s.clip = std::move(clip);
    states.push_back(std::move(s));
    return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    transitions.push_back(std::move(transition));
    return *this;
}

AnimatorController& AnimatorController::AddTriggerTransition(const std::string& trigger,
                                                             const std::string& to) {
    AddParameter(trigger, AnimatorControllerParameterType::Trigger);
    AnimatorTransition t;
    t.to = to;
    t.conditions.push_back({AnimatorCondition::Mode::If, trigger, 0.0f});
    return AddTransition(std::move(t));
}

AnimatorController& AnimatorController::AddBoolTransition(const std::string& parameter, bool value,
                                                          const std::string& to) {
    AddParameter(parameter, AnimatorControllerParameterType::Bool);
    AnimatorTransition t;
    t.to = to;
    // A bool keeps its value after the transition, unlike a consumed trigger, so a self transition
    // could restart the state for as long as the condition holds.
    t.canTransitionToSelf = false;
    t.conditions.push_back(
        {value ? AnimatorCondition::Mode::If : AnimatorCondition::Mode::IfNot, parameter, 0.0f});
    return AddTransition(std::move(t));
}

AnimatorController& AnimatorController::AddIntTransition(const std::string& parameter, int value,
                                                         const std::string& to) {
    AddParameter(parameter, AnimatorControllerParameterType::Int);
    AnimatorTransition t;
    t.to = to;
    t.canTransitionToSelf = false;
    t.conditions.push_back({AnimatorCondition::Mode::Equals, parameter, static_cast<float>(value)});
    return AddTransition(std::move(t));
}

AnimatorController& AnimatorController::AddExitTransition(const std::string& from, const std::string& to) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    // No conditions are added, so the exit time alone decides.
    t.hasExitTime = true;
    t.exitTime = 1.0f;
    return AddTransition(std::move(t));
}

// AddState accepts repeated names; the first match wins here.
int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer goes into the parameters vector, so a later AddParameter may leave it dangling.
const AnimatorControllerParameter* AnimatorController::FindParameter(const std::string& name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace snip
