#pragma once
// Random eye blinks: shape 0 of the face's skinned renderer closes the eyes (0 open, 100 closed).
// The first blink comes on the first frame, the next ones 6 to 9 whole seconds apart.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace snipwell {

class CustomerAnim : public snip::Behaviour {
  public:
    CustomerAnim() = default;
    ~CustomerAnim() override;

    /// The renderer whose blend shape 0 closes the eyes; without one nothing blinks.
    snip::Handle<snip::SkinnedMeshRenderer> skinned;

    /// Starts the blink routine.
    void Start() override;

  private:
    snip::Routine IeBlink();
};

}  // namespace snipwell
