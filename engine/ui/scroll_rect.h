#pragma once
// A scroll area: the content rect moves inside the viewport when the player drags or turns the
// mouse wheel over it. The normalized position runs 0..1 on each axis: horizontal 0 shows the left
// edge of the content, vertical 1 shows its top. Elastic areas let the content be pulled past its
// edges and spring back; clamped ones stop at the edges; unrestricted ones do neither. With inertia
// the content keeps gliding after a drag and slows down by decelerationRate per second.
// The content is expected directly under the viewport (same orientation and scale), as the
// anchored positions and the view are then measured in the same pixels.

#include "engine/core/event.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace snip {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<RectTransform> content;
    /// The visible window; null means this object's own rect.
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds the content takes (roughly) to spring back when pulled past an edge.
    float elasticity = 0.1f;
    bool inertia = true;
    /// Share of the glide speed left after one second.
    float decelerationRate = 0.135f;
    /// Pixels moved per unit of mouse wheel.
    float scrollSensitivity = 40.0f;
    /// Raised with the normalized position whenever the content moved.
    Event<Vector2> onValueChanged;

    /// Current glide speed in pixels per second.
    Vector2 velocity{0, 0};

    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const { return NormalizedOn(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedOn(0, v); }
    float verticalNormalizedPosition() const { return NormalizedOn(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedOn(1, v); }
    /// Ends any glide.
    void StopMovement() { velocity = {0, 0}; }
    /// True between the start and the end of a drag.
    bool IsDragging() const { return dragging; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    struct Bounds {
        Vector2 min{0, 0}, max{0, 0};
        Vector2 size() const { return max - min; }
    };
    RectTransform* ViewRect() const;
    /// View and content bounds in the viewport's local space.
    bool ComputeBounds(Bounds& view, Bounds& contentBounds) const;
    float NormalizedOn(int axis) const;
    void SetNormalizedOn(int axis, float v);
    /// How far the content would have to move to sit inside the view after moving by `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;
    /// Moves the content's anchored position (axes that do not scroll are kept).
    void SetContentAnchoredPosition(Vector2 position);

    bool dragging = false;
    Vector2 pointerStartLocal{0, 0};
    Vector2 contentStartPosition{0, 0};
    Vector2 previousPosition{0, 0};
    bool hasPrevious = false;
};

}  // namespace snip
