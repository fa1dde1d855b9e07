#pragma once
// A button: raises onClick when the player presses and releases on it while it is interactable.

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace snip {

class Button : public Selectable, public IPointerClickHandler {
  public:
    /// Raised on every click; handlers run before any Update of the frame.
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace snip
