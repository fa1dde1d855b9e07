#pragma once
// On the water tool: a foam blob (tag "SP") it touches while the tool works shrinks to nothing in
// 1 s and is destroyed then. Touches before the tool works remove nothing.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/trigger_listener.h"

namespace snip {
class ParticleSystem;
}

namespace snipwell {

class Tool;

class ShampooCollider : public snip::Behaviour, public snip::TriggerListener {
  public:
    ShampooCollider() = default;
    ~ShampooCollider() override;

    /// The water tool this collider belongs to.
    snip::Handle<Tool> tool;
    snip::Handle<snip::ParticleSystem> BubblePS;

    void OnTriggerEnter(snip::Collider& other) override;
};

}  // namespace snipwell
