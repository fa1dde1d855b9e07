/*
 * Holds a number within a range and keeps the fill and handle anchors in step with it. Pointer
 * input goes through UpdateDrag to a 0..1 position, then through SetNormalizedValue to Set, where
 * every change of the value is clamped, drawn and announced in that order.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"

namespace snip {

float Slider::ClampValue(float v) const {
    // Sorting the ends lets a slider run from a larger minValue down to a smaller maxValue.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = math::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    // NaN differs even from itself, so once stored it would count as a change on every later call.
    if (!std::isfinite(v)) {
        Log::Warning("Slider '" + gameObject()->name + "': ignored a non-finite value");
        return;
    }
    float next = ClampValue(v);
    bool changed = next != current;
    current = next;
    // Redrawn even when the value is the same, since the range or direction may have changed. It
    // comes before the event, so listeners find the slider up to date.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Raise(current);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0.0f;
    return math::InverseLerp(minValue, maxValue, current);
}

void Slider::SetNormalizedValue(float v) {
    // For a range of 10 to 20, 0.25 becomes 12.5, which whole numbers round to 13.
    SetValue(math::LerpUnclamped(minValue, maxValue, math::Clamp01(v)));
}

int Slider::axis() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

RectTransform* Slider::ClickRect() const {
    if (RectTransform* h = handleRect.Get())
        if (auto* p = dynamic_cast<RectTransform*>(h->parent())) return p;
    if (RectTransform* f = fillRect.Get())
        if (auto* p = dynamic_cast<RectTransform*>(f->parent())) return p;
    return dynamic_cast<RectTransform*>(transform());
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = ClickRect();
    if (!area) return;
    Rect r = area->rect();
    const int a = axis();
    if (r.size()[a] <= 0.0f) return;
    Vector2 local;
    if (!area->ScreenPointToLocalPoint(e.position, local)) return;
    local -= r.position();
    // At 50 along a 200 wide area this gives 0.25, or 0.75 on a reversed slider. Subtracting the
    // grip offset keeps the knob from jumping to the pointer.
    float v = math::Clamp01((local - offset)[a] / r.size()[a]);
    SetNormalizedValue(reversed() ? 1.0f - v : v);
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 amin(0, 0), amax(1, 1);
        auto* image = fill->gameObject()->GetComponent<Image>();
        if (image && image->type == Image::Type::Filled) {
            // A filled image shows the value by its fill amount, so its anchors stay stretched
            // over the whole area.
            image->SetFillAmount(n);
        } else if (reversed()) {
            amin[a] = 1.0f - n;
        } else {
            amax[a] = n;
        }
        fill->SetAnchors(amin, amax);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 amin(0, 0), amax(1, 1);
        amin[a] = amax[a] = reversed() ? 1.0f - n : n;
        handle->SetAnchors(amin, amax);
    }
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    // A press on the track must not inherit the grip offset of an earlier press on the knob.
    offset = {0, 0};
    RectTransform* handle = handleRect.Get();
    Vector2 local;
    if (handle && handle->ContainsScreenPoint(e.position) &&
        handle->ScreenPointToLocalPoint(e.position, local)) {
        // Pressing the knob keeps the grip point under the finger instead of jumping.
        offset = local;
        return;
    }
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void Slider::OnEnable() {
    UpdateVisuals();
}

}  // namespace snip
