#pragma once
// The tweezers' head, on a child of the tweezers model inside the tool's MainTool. When its
// trigger box touches a hair (a collider tagged "Thread") it takes the hair along, closes, and
// freezes the tool so that the player pulls the hair out by swiping down (PluckSwipe). The first
// pulled hair opens it again (Open, from the tool) for the second.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/physics/trigger_listener.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace snip {
class BoxCollider;
class Collider;
}  // namespace snip

namespace snipwell {

class Tool;

class Plucker : public snip::Behaviour, public snip::TriggerListener {
  public:
    /// Weight of blend shape 0 per step of closing and opening, and the wait between steps.
    static constexpr float kStepWeight = 20.0f;
    static constexpr float kStepSeconds = 0.01f;

    Plucker() = default;
    ~Plucker() override;

    /// The tweezers tool; template data.
    snip::Handle<Tool> tool;
    /// The tweezers model (the parent object): blend shape 0 closes them, 0 open to 100 closed.
    snip::Handle<snip::SkinnedMeshRenderer> pluckerSkin;
    /// The hair held.
    snip::Handle<snip::GameObject> Firsthair;

    /// The Plucker of the variant shown on a tool head (an inactive one when none is shown), or
    /// null when the head carries none. Valid for this call.
    static Plucker* On(snip::Transform& mainTool);

    void Start() override;
    void OnTriggerEnter(snip::Collider& other) override;
    /// The hair is out: the held hair hides, the head opens and can take the next hair.
    void Open();

  private:
    snip::Routine IeSetPlucker();
    snip::Routine IeOpen();
    snip::BoxCollider* Box() const;
    /// Runs one of the two routines at a time, so a quick reopening never fights the closing.
    void RunPinch(snip::Routine routine);

    snip::RoutineId pinch = 0;
};

}  // namespace snipwell
