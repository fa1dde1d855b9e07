#pragma once
// The chair turns with the gameplay screen's rotation slider: every change of the slider sets the
// chair's local rotation to (0, value, 0) degrees.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/ui/slider.h"

namespace snipwell {

class ChairController : public snip::Behaviour {
  public:
    ChairController() = default;
    ~ChairController() override;

    /// The rotation slider; builder data.
    snip::Handle<snip::Slider> rSlider;
    /// The chair's own transform, taken when created.
    snip::Handle<snip::Transform> myTrans;

    /// Takes the own transform.
    void Awake() override;
    /// Listens to rSlider's value changes while enabled.
    void OnEnable() override;
    void OnDisable() override;

    /// The slider moved: the chair's local rotation becomes (0, value, 0).
    void OnValueChange();

  private:
    snip::Handle<snip::Slider> listened;
    snip::EventToken token = 0;
};

}  // namespace snipwell
