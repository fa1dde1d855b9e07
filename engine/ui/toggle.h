#pragma once
// An on/off switch control.

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace snip {

/// An on/off switch: a click flips isOn and raises onValueChanged with the new value. The graphic
/// (a check mark) is enabled exactly while the toggle is on.
class Toggle : public Selectable, public IPointerClickHandler {
  public:
    Handle<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return on; }
    /// Sets the value, raising onValueChanged when it changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;

  private:
    void ShowGraphic();
    bool on = true;
};

}  // namespace snip
