#pragma once
// Layout groups place their active children (those not ignoring layout) in a row or a column,
// with padding, spacing and a child alignment. With childControlWidth/Height the group also sets
// the children's sizes from their layout sizes (growing flexible children into spare room, and
// every child when childForceExpand is set); without it the children keep their sizes and force
// expand spreads them over the room instead. Children are anchored to the group's top left.
//
// The group lays out when it is enabled (switching it off and on re-measures, as after a text
// change), when Rebuild() is called, and at LateUpdate whenever what it measures has changed.
// A content size fitter on the same object is applied first, axis by axis, so a bubble grows
// with its text. Nested groups are laid out by their parent's pass.

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect.h"

namespace snip {

class RectTransform;

class LayoutGroup : public Behaviour {
  public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    /// Lays the children out now (both axes, width first).
    void Rebuild();
    /// The group's own layout sizes along an axis, from its children and padding.
    LayoutSizes MeasureAxis(int axis) const;

    void OnEnable() override;
    void LateUpdate() override;

  protected:
    /// 0 for a row (horizontal group), 1 for a column (vertical group).
    virtual int PrimaryAxis() const = 0;

  private:
    std::vector<RectTransform*> LayoutChildren() const;
    void ApplyAxis(int axis);
    void ArrangeAlong(int axis);
    void ArrangeAcross(int axis);
    std::vector<float> Signature() const;

    std::vector<float> lastSignature;
};

/// Children side by side, left to right.
class HorizontalLayoutGroup : public LayoutGroup {
  protected:
    int PrimaryAxis() const override { return 0; }
};

/// Children stacked, top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
  protected:
    int PrimaryAxis() const override { return 1; }
};

}  // namespace snip
