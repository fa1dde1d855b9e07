#pragma once
// Canvas groups fade and gate whole UI subtrees.

#include "engine/core/component.h"

namespace snip {

/// Fades and gates a subtree: alpha multiplies every graphic below; interactable false makes the
/// selectables below non-interactable; blocksRaycasts false lets the pointer pass through.
/// ignoreParentGroups stops the effect of groups further up.
class CanvasGroup : public Behaviour {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// Product of the alphas of the enabled groups on the component's object and above it.
    static float AlphaFor(const Component& component);
    /// False when an enabled group on the object or above it says non-interactable.
    static bool AllowsInteraction(const Component& component);
    /// False when an enabled group on the object or above it lets raycasts through.
    static bool BlocksRaycasts(const Component& component);
};

}  // namespace snip
