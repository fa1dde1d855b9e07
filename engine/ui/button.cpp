/*
 * Passes a pointer click on to onClick, only while IsInteractable() holds.
 */
#include "engine/ui/button.h"

namespace snip {

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Raise();
}

}  // namespace snip
