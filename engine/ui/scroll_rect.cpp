/*
 * Moves a content rect inside a viewport in answer to drags, wheel turns and its own glide.
 * ComputeBounds measures both rects in the viewport's local space, and CalculateOffset turns them
 * into the shift that closes a gap at an edge; dragging, scrolling and gliding all lean on it. The
 * pointer handlers set the content's position, while LateUpdate runs spring and inertia, measures
 * the drag speed and raises onValueChanged.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>
#include <limits>

#include "engine/core/time.h"

namespace snip {

namespace {

// Turns the distance pulled past an edge into the smaller distance shown, keeping the sign. The
// result nears viewSize but stays below it: 100 pixels over a 400 pixel view give about 48, 400
// give about 142.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    float s = overStretching < 0.0f ? -1.0f : 1.0f;
    return (1.0f - (1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize * s;
}

// Critically damped spring toward `target`; `velocity` carries over between frames.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Both sides are true when the output rose past the target and both false when it fell to or
    // past it, so an overshoot ends at rest on the target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

bool ScrollRect::ComputeBounds(Bounds& view, Bounds& cb) const {
    RectTransform* v = ViewRect();
    RectTransform* c = content.Get();
    if (!v || !c) return false;
    Rect vr = v->rect();
    view = {vr.min(), vr.max()};
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    // Starting from the opposite extremes lets the first corner replace both. It takes lowest(),
    // since min() of a float is its smallest positive value.
    Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vector3& w : corners) {
        Vector2 p(v->InverseTransformPoint(w));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    cb = {lo, hi};
    // Content smaller than the view behaves as if it were as large, placed by its pivot.
    Vector2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        // With a 100 pixel view, 60 pixel content and a pivot of 1, the whole excess of 40 goes to
        // the low side and the high edge stays put.
        float excess = view.size()[a] - cb.size()[a];
        if (excess > 0.0f) {
            cb.min[a] -= excess * pivot[a];
            cb.max[a] += excess * (1.0f - pivot[a]);
        }
    }
    return true;
}

float ScrollRect::NormalizedOn(int a) const {
    Bounds view, cb;
    if (!ComputeBounds(view, cb)) return 0.0f;
    float hidden = cb.size()[a] - view.size()[a];
    // With nothing hidden the division below has no usable divisor, so the answer is just 1 or 0.
    if (hidden <= 0.001f) return view.min[a] > cb.min[a] + 0.001f ? 1.0f : 0.0f;
    // A view from 0 to 100 over content from -150 to 150 hides 200, which gives 150 / 200 = 0.75.
    return (view.min[a] - cb.min[a]) / hidden;
}

void ScrollRect::SetNormalizedOn(int a, float value) {
    Bounds view, cb;
    RectTransform* c = content.Get();
    if (!c || !ComputeBounds(view, cb)) return;
    float hidden = cb.size()[a] - view.size()[a];
    // The inverse of NormalizedOn. The value is not clamped here, so one above 1 puts the content
    // past its edge.
    float targetMin = view.min[a] - value * hidden;
    float delta = targetMin - cb.min[a];
    if (std::fabs(delta) > 0.01f) {
        Vector2 ap = c->anchoredPosition();
        ap[a] += delta;
        c->SetAnchoredPosition(ap);
    }
    // A glide left running would carry the content away from the position just set.
    velocity[a] = 0.0f;
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalizedOn(0, v.x);
    SetNormalizedOn(1, v.y);
}

// ComputeBounds makes the content at least as large as the view, so on one axis a gap opens on one
// side at a time. Zero means no correction is needed, which is also the answer for an axis that
// does not scroll.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset(0, 0);
    Bounds view, cb;
    if (movementType == MovementType::Unrestricted || !ComputeBounds(view, cb)) return offset;
    Vector2 min = cb.min + delta, max = cb.max + delta;
    if (horizontal) {
        float maxOffset = view.max.x - max.x, minOffset = view.min.x - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float maxOffset = view.max.y - max.y, minOffset = view.min.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 ap = c->anchoredPosition();
    if (!horizontal) position.x = ap.x;
    if (!vertical) position.y = ap.y;
    if (position != ap) c->SetAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = ViewRect();
    RectTransform* c = content.Get();
    // When the pointer cannot be converted, dragging stays false and OnDrag ignores the gesture.
    if (!v || !c || !v->ScreenPointToLocalPoint(e.position, pointerStartLocal)) return;
    contentStartPosition = c->anchoredPosition();
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging) return;
    RectTransform* v = ViewRect();
    RectTransform* c = content.Get();
    Vector2 local;
    if (!v || !c || !v->ScreenPointToLocalPoint(e.position, local)) return;
    // Measured from the start of the drag and not from the last event, so rounding and edge
    // corrections do not add up.
    Vector2 position = contentStartPosition + (local - pointerStartLocal);
    Vector2 offset = CalculateOffset(position - c->anchoredPosition());
    // Puts the content flush with the edge, where Clamped leaves it; Elastic then gives back a
    // damped part of the pull.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Bounds view, cb;
        ComputeBounds(view, cb);
        // Pulled past an edge, the content follows the finger ever more reluctantly.
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0.0f) position[a] -= RubberDelta(offset[a], view.size()[a]);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c || !isActiveAndEnabled()) return;
    Vector2 delta = e.scrollDelta;
    // The wheel turned away from the player (positive) shows what lies above.
    delta.y *= -1.0f;
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    Vector2 position = c->anchoredPosition() + delta * scrollSensitivity;
    // Elastic content may pass the edge here; LateUpdate springs it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({0, 0});
    if (!dragging && dt > 0.0f && (offset != Vector2(0, 0) || velocity != Vector2(0, 0))) {
        Vector2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
                float speed = velocity[a];
                position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
                velocity[a] = std::fabs(speed) < 1.0f ? 0.0f : speed;
            } else if (inertia) {
                // Raising the rate to dt keeps the slowdown independent of the frame rate: at
                // 0.135, a speed of 1000 falls to about 367 after half a second.
                velocity[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity[a]) < 1.0f) velocity[a] = 0.0f;
                position[a] += velocity[a] * dt;
            } else {
                velocity[a] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    Vector2 now = c->anchoredPosition();
    if (dragging && inertia && dt > 0.0f && hasPrevious) {
        Vector2 measured = (now - previousPosition) / dt;
        // Moves the speed part of the way to the measured one, a fifth at a dt of 0.02, which
        // evens out jerky frames. The glide after the drag starts from this value.
        velocity = glm::mix(velocity, measured, math::Clamp01(dt * 10.0f));
    }
    // Comparing positions reports a move whichever method made it. The first run has nothing to
    // compare with and just records the position.
    if (hasPrevious && now != previousPosition) onValueChanged.Raise(normalizedPosition());
    previousPosition = now;
    hasPrevious = true;
}

void ScrollRect::OnDisable() {
    dragging = false;
    velocity = {0, 0};
}

}  // namespace snip
