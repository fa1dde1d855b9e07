/*
 * Derives a control's state on demand from the interactable flag, its canvas groups and the
 * pressed flag, and picks the tint from that state. Just the pressed flag is stored, so a change
 * elsewhere shows at the next query.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"

namespace snip {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(*this);
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    return isPointerDown ? SelectionState::Pressed : SelectionState::Normal;
}

Color Selectable::CurrentTint() const {
    switch (currentSelectionState()) {
        case SelectionState::Pressed:
            return colors.pressedColor;
        case SelectionState::Disabled:
            return colors.disabledColor;
        case SelectionState::Normal:
            break;
    }
    return colors.normalColor;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) isPointerDown = true;
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without asking IsInteractable, so a control disabled in mid-press does not stay
    // pressed.
    isPointerDown = false;
}

void Selectable::OnDisable() {
    isPointerDown = false;
}

}  // namespace snip
