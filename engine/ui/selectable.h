#pragma once
// Base of the controls the player presses (buttons, toggles, sliders): the interactable flag, the
// graphic that shows the control's state, and the pressed state.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace snip {

/// Tints a renderer multiplies the target graphic's colour by, per state.
struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  public:
    enum class SelectionState { Normal, Pressed, Disabled };

    /// A non-interactable control ignores the pointer (it still hides what is below it).
    bool interactable = true;
    /// The graphic that shows the state (usually the control's own image); may be null.
    Handle<Graphic> targetGraphic;
    ColorBlock colors;

    /// Interactable, enabled on an active object, and allowed by every canvas group above it.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    /// The state tint for renderers.
    Color CurrentTint() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDisable() override;

  protected:
    bool isPointerDown = false;
};

}  // namespace snip
