#pragma once
// The transform of a UI object: a rectangle placed against its parent's rectangle by anchors
// (fractions of the parent rect), a pivot (fraction of the own rect), an anchored position (pivot
// offset from the anchor reference point) and a size delta (size beyond the anchored span), in
// pixels. Local position, rotation and scale are the Transform's; the local position is the
// stored truth and the anchored position is derived from it, so tweens of the local position and
// anchored-position writes agree. Changing a rect's anchors, pivot or size keeps the anchored
// positions of the rect transforms below it, so stretched children follow their parent.
//
// Make UI objects with world.CreateGameObjectWith<RectTransform>(name, parent). New rects have
// centred anchors and pivot and a size of 100 x 100. A root canvas covers the logical screen, so
// ScreenRect() gives positions in logical screen pixels (origin bottom left, y up).

#include <vector>

#include "engine/core/transform.h"
#include "engine/ui/rect.h"

namespace snip {

class Canvas;

class RectTransform : public Transform {
  public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;

    Vector2 anchorMin() const { return anchorMinValue; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMaxValue; }
    void SetAnchorMax(Vector2 v);
    /// Sets both anchors at once (one re-placement of the children).
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivotValue; }
    void SetPivot(Vector2 v);
    /// Pivot offset from the anchor reference point, in the parent's pixels.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    /// Size beyond the span of the anchors; equals the size when both anchors are equal.
    Vector2 sizeDelta() const { return sizeDeltaValue; }
    void SetSizeDelta(Vector2 v);
    /// Lower-left corner relative to the lower-left anchor.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    /// Upper-right corner relative to the upper-right anchor.
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);
    /// Sets the size along one axis, keeping the anchors (the size delta absorbs the change).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Sets anchors, pivot and size delta in one step, keeping the anchored position.
    void SetShape(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta);
    /// Anchors both ends of `axis` to one parent edge and places the rect `inset` pixels from it.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    /// The rectangle in local space, relative to the pivot (x = -pivot.x * width).
    Rect rect() const;
    /// The parent's rect, or an empty rect at the origin when the parent is not a rect transform.
    Rect ParentRect() const;

    /// Maps local points to logical screen pixels: through the parents up to the root canvas,
    /// which covers the screen; without a canvas, world units count as pixels.
    Matrix4x4 LocalToScreenMatrix() const;
    /// The screen-space bounds of the rect (exact for rotations about z by multiples of 90 degrees
    /// and for any scale; the bounding box of the turned rect otherwise).
    Rect ScreenRect() const;
    /// The four corners in screen pixels: bottom left, top left, top right, bottom right.
    void GetScreenCorners(Vector2 out[4]) const;
    /// The four corners in world space, same order.
    void GetWorldCorners(Vector3 out[4]) const;
    /// Converts a screen point to this rect's local space (relative to the pivot); false when the
    /// rect is degenerate (zero scale) and nothing can be mapped.
    bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const;
    /// Local point (relative to the pivot) to screen pixels.
    Vector2 LocalPointToScreen(Vector2 localPoint) const;
    /// True when the screen point lies on the rect (inside its local rect after inverse mapping).
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    /// The nearest canvas on this object or above it whose rect is the screen (none: null).
    Canvas* RootCanvas() const;

  private:
    Vector2 AnchorReference(const Rect& parentRect) const;
    /// Applies a change of shape, keeping this rect's and every descendant rect's anchored position.
    template <typename Fn>
    void ChangeShape(Fn&& change);
    void CollectDescendants(std::vector<std::pair<RectTransform*, Vector2>>& out) const;

    Vector2 anchorMinValue{0.5f, 0.5f};
    Vector2 anchorMaxValue{0.5f, 0.5f};
    Vector2 pivotValue{0.5f, 0.5f};
    Vector2 sizeDeltaValue{100.0f, 100.0f};
};

}  // namespace snip
