#pragma once
// What layout groups measure. An object's layout sizes come from its layout element (overrides
// that are set, >= 0), else from its layout group, text or image (the largest preferred size);
// an object with none of these measures 0. A content size fitter makes the own rect as large as
// those sizes say.

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace snip {

class GameObject;

/// Overrides of the measured sizes; a value below 0 means "not set".
class LayoutElement : public Behaviour {
  public:
    /// Layout groups skip the object entirely.
    bool ignoreLayout = false;
    float minWidth = -1.0f, minHeight = -1.0f;
    float preferredWidth = -1.0f, preferredHeight = -1.0f;
    float flexibleWidth = -1.0f, flexibleHeight = -1.0f;
};

/// Minimum, preferred and flexible size of an object along one axis.
struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};

/// True when `b` is enabled on an object active in the hierarchy. Layout reads this rather than the
/// lifecycle state, so a tree activated at once measures every part while its first parts wake.
bool TakesPartInLayout(const Behaviour& b);
/// The layout sizes of `object` along `axis` (0 horizontal, 1 vertical).
LayoutSizes GetLayoutSizes(const GameObject& object, int axis);
/// True when a live layout element of the object asks to be left out of layouts.
bool IgnoresLayout(const GameObject& object);

/// Resizes its own rect to the object's measured size, on enabling and whenever it changes.
class ContentSizeFitter : public Behaviour {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    /// Applies the fit along one axis now.
    void Fit(int axis);
    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace snip
