#pragma once
// The pimple tool's head (the parent object of this component's object). When its trigger box
// touches a pimple (a collider tagged "Thread") it locks onto it: the head moves under the pimple
// and settles on it in 0.5 s, the tool freezes, and half a second later the squeeze hint shows.
// The tool's animation then lets go (Open) and, after the pop, puts the head back (DonePimple).

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/physics/trigger_listener.h"

namespace snip {
class BoxCollider;
class Collider;
}  // namespace snip

namespace snipwell {

class Tool;

class PimpleCollider : public snip::Behaviour, public snip::TriggerListener {
  public:
    /// Where the head settles under the pimple, and how long it takes.
    static inline const snip::Vector3 kLockPosition{0.0f, -35.0f, 7.0f};
    static inline const snip::Vector3 kLockAngles{11.0f, 180.0f, 0.0f};
    static constexpr float kLockSeconds = 0.5f;

    PimpleCollider() = default;
    ~PimpleCollider() override;

    /// The pimple tool; template data.
    snip::Handle<Tool> tool;
    /// The parent the head had at the start, and its local pose there.
    snip::Handle<snip::Transform> Parent;
    snip::Vector3 startpos{0, 0, 0};
    snip::Vector3 startAngle{0, 0, 0};

    /// The PimpleCollider under a tool head (inactive ones too), or null. Valid for this call.
    static PimpleCollider* On(snip::Transform& mainTool);

    void Start() override;
    /// A popped pimple hides with the head on it: the head goes back to the tool on the next
    /// frame, so the next pimple finds it there.
    void OnDisable() override;
    void OnTriggerEnter(snip::Collider& other) override;
    /// Half a second after the lock: the squeeze hint, and the outline hides.
    void FitTool();
    /// The tool's animation lets go: the tool follows the finger again and the box is back on.
    void Open();
    /// The pimple is done: the head goes back under Parent at its start pose.
    void DonePimple();

  private:
    snip::BoxCollider* Box() const;
    snip::Transform* Head() const;

    /// The pimple the head has been moved under, until DonePimple.
    snip::Handle<snip::Transform> lockedOn;
};

}  // namespace snipwell
