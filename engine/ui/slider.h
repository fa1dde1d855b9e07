#pragma once
// A slider: a value between minValue and maxValue, set by pressing on the track or dragging the
// handle. Dragging follows the pointer at once (no drag threshold). The fill rect and the handle
// rect are re-anchored to show the value. Set the range before the value.

#include "engine/core/event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace snip {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    /// The part that grows with the value; its parent is the fill area.
    Handle<RectTransform> fillRect;
    /// The knob; its parent is the area the pointer is measured against.
    Handle<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    /// Values are rounded to whole numbers.
    bool wholeNumbers = false;
    /// Raised with the new value whenever it changes (by the pointer or by SetValue).
    Event<float> onValueChanged;

    float value() const { return current; }
    /// Sets the value (clamped, rounded for whole numbers), raising onValueChanged on a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The value as 0..1 of the range (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnEnable() override;

  private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    int axis() const;
    bool reversed() const;
    RectTransform* ClickRect() const;
    void UpdateDrag(const PointerEventData& e);
    void UpdateVisuals();

    float current = 0.0f;
    Vector2 offset{0, 0};
};

}  // namespace snip
