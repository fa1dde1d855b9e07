/*
 * Places a UI rectangle against its parent's rectangle and maps it to the screen. Local position,
 * anchors, pivot and size delta are stored; the rect, anchored position and offsets are worked out
 * from them and the parent's rect on each read. Setters that alter the shape therefore share one
 * helper, which notes the anchored positions of this rect and the rects below, applies the change
 * and writes them back. The screen queries share one matrix built along the parent chain up to the
 * canvas, so corners, bounds and hit tests agree.
 */
#include "engine/ui/rect_transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"

namespace snip {

namespace {

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Guards the setters: a NaN or infinity would spread into the local positions of this rect and
// those below. Callers return on false, before anything is written.
bool Accept(const RectTransform& rt, Vector2 v, const char* what) {
    if (Finite(v)) return true;
    Log::Warning(std::string("RectTransform '") + (rt.gameObject() ? rt.gameObject()->name : "?") +
                 "': ignored a non-finite " + what);
    return false;
}

Matrix4x4 LocalMatrix(const Transform& t) {
    return math::TRS(t.localPosition(), t.localRotation(), t.localScale());
}

}  // namespace

// Finds the parent point that anchored positions are measured from, the pivot's share of the way
// between the anchors. Anchors 0 and 1 with pivot 0.25, on a parent 400 wide starting at -200,
// give -200 + 400 * 0.25 = -100.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    Vector2 share = anchorMinValue + (anchorMaxValue - anchorMinValue) * pivotValue;
    return parentRect.min() + parentRect.size() * share;
}

Rect RectTransform::ParentRect() const {
    const auto* p = dynamic_cast<const RectTransform*>(parent());
    return p ? p->rect() : Rect{};
}

// Recurses through ParentRect() with nothing cached, so a resize higher up shows at once. Parent
// width 400, anchors 0 and 1, size delta -20 and pivot 0.5 give a width of 380 starting at x =
// -190.
Rect RectTransform::rect() const {
    Vector2 size = ParentRect().size() * (anchorMaxValue - anchorMinValue) + sizeDeltaValue;
    return {-pivotValue.x * size.x, -pivotValue.y * size.y, size.x, size.y};
}

Vector2 RectTransform::anchoredPosition() const {
    return Vector2(localPosition()) - AnchorReference(ParentRect());
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (!Accept(*this, v, "anchored position")) return;
    Vector2 p = AnchorReference(ParentRect()) + v;
    Vector3 lp = localPosition();
    SetLocalPosition({p.x, p.y, lp.z});
}

void RectTransform::CollectDescendants(std::vector<std::pair<RectTransform*, Vector2>>& out) const {
    // Pre-order, so that every parent is put back before its children are.
    for (int i = 0; i < childCount(); ++i) {
        auto* c = dynamic_cast<RectTransform*>(GetChild(i));
        // A plain transform ends the descent: rects below it get an empty parent rect, so this
        // rect's shape cannot shift their anchor reference.
        if (!c) continue;
        out.emplace_back(c, c->anchoredPosition());
        c->CollectDescendants(out);
    }
}

template <typename Fn>
void RectTransform::ChangeShape(Fn&& change) {
    // The positions have to be read before the change, because they are derived from the shape
    // about to be altered.
    Vector2 own = anchoredPosition();
    std::vector<std::pair<RectTransform*, Vector2>> kept;
    CollectDescendants(kept);
    change();
    SetAnchoredPosition(own);
    for (auto& [rt, ap] : kept) rt->SetAnchoredPosition(ap);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (!Accept(*this, v, "anchor")) return;
    ChangeShape([&] { anchorMinValue = v; });
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (!Accept(*this, v, "anchor")) return;
    ChangeShape([&] { anchorMaxValue = v; });
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (!Accept(*this, min, "anchor") || !Accept(*this, max, "anchor")) return;
    ChangeShape([&] {
        anchorMinValue = min;
        anchorMaxValue = max;
    });
}

void RectTransform::SetPivot(Vector2 v) {
    if (!Accept(*this, v, "pivot")) return;
    ChangeShape([&] { pivotValue = v; });
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (!Accept(*this, v, "size")) return;
    ChangeShape([&] { sizeDeltaValue = v; });
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDeltaValue * pivotValue;
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDeltaValue * (Vector2(1, 1) - pivotValue);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    if (!Accept(*this, v, "offset")) return;
    // The upper-right corner stays put: the size gives up what the corner moves, and the pivot
    // takes its share. With pivot 0.5, size delta 100 and anchored position 0, moving offsetMin
    // from -50 to -30 gives size delta 80 and position 10, so offsetMax is still 10 + 40 = 50.
    Vector2 offset = v - offsetMin();
    Vector2 ap = anchoredPosition();
    SetSizeDelta(sizeDeltaValue - offset);
    SetAnchoredPosition(ap + offset * (Vector2(1, 1) - pivotValue));
}

void RectTransform::SetOffsetMax(Vector2 v) {
    if (!Accept(*this, v, "offset")) return;
    // Mirrors SetOffsetMin(): the size grows by the move and the pivot follows by its own share,
    // which holds the lower-left corner.
    Vector2 offset = v - offsetMax();
    Vector2 ap = anchoredPosition();
    SetSizeDelta(sizeDeltaValue + offset);
    SetAnchoredPosition(ap + offset * pivotValue);
}

void RectTransform::SetShape(Vector2 amin, Vector2 amax, Vector2 pv, Vector2 sd) {
    // All four values are checked before any is stored, so one bad value cannot leave a
    // half-changed shape.
    if (!Accept(*this, amin, "anchor") || !Accept(*this, amax, "anchor") || !Accept(*this, pv, "pivot") ||
        !Accept(*this, sd, "size"))
        return;
    ChangeShape([&] {
        anchorMinValue = amin;
        anchorMaxValue = amax;
        pivotValue = pv;
        sizeDeltaValue = sd;
    });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = static_cast<int>(axis);
    Vector2 parentSize = ParentRect().size();
    Vector2 sd = sizeDeltaValue;
    // The anchored span already supplies part of the size. Parent 400, anchors 0.25 and 0.75 and a
    // wanted size of 300 leave a delta of 300 - 200 = 100.
    sd[a] = size - parentSize[a] * (anchorMaxValue[a] - anchorMinValue[a]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    Vector2 amin = anchorMinValue, amax = anchorMaxValue, sd = sizeDeltaValue;
    amin[a] = amax[a] = fromEnd ? 1.0f : 0.0f;
    sd[a] = size;
    Vector2 ap = anchoredPosition();
    // Measured from the edge to the pivot, hence the pivot's share of the size. Right edge, inset
    // 10, size 50 and pivot 0.5 give -10 - 25 = -35, which puts the rect's right side at -10.
    ap[a] = fromEnd ? -inset - size * (1.0f - pivotValue[a]) : inset + size * pivotValue[a];
    ChangeShape([&] {
        anchorMinValue = amin;
        anchorMaxValue = amax;
        sizeDeltaValue = sd;
    });
    SetAnchoredPosition(ap);
}

// Walks to the top without stopping at a hit, so the outermost canvas wins over nested ones.
// Canvases on plain transforms are passed over, which is what makes the static_cast in
// LocalToScreenMatrix() valid.
Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = this; t; t = t->parent())
        if (auto* c = t->gameObject() ? t->gameObject()->GetComponent<Canvas>() : nullptr)
            if (dynamic_cast<const RectTransform*>(t)) found = c;
    return found;
}

Matrix4x4 RectTransform::LocalToScreenMatrix() const {
    Canvas* canvas = RootCanvas();
    const Transform* stop = canvas ? canvas->transform() : nullptr;
    Matrix4x4 m(1.0f);
    const Transform* t = this;
    // Each parent multiplies from the left, so a point goes through the innermost transform first.
    // The canvas's own transform is left out.
    for (; t && t != stop; t = t->parent()) m = LocalMatrix(*t) * m;
    if (!canvas) return m;
    // The root canvas covers the logical screen: its rect's lower-left corner is the screen origin,
    // whatever transform the canvas object itself sits under.
    auto* canvasRect = static_cast<const RectTransform*>(stop);
    Vector2 origin = -canvasRect->rect().min();
    return glm::translate(Matrix4x4(1.0f), Vector3(origin, 0.0f)) * m;
}

void RectTransform::GetScreenCorners(Vector2 out[4]) const {
    Rect r = rect();
    Matrix4x4 m = LocalToScreenMatrix();
    const Vector2 local[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (int i = 0; i < 4; ++i) out[i] = Vector2(math::MultiplyPoint(m, Vector3(local[i], 0.0f)));
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = rect();
    const Vector2 local[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (int i = 0; i < 4; ++i) out[i] = TransformPoint(Vector3(local[i], 0.0f));
}

Rect RectTransform::ScreenRect() const {
    Vector2 c[4];
    GetScreenCorners(c);
    // Rotation or negative scale can put any corner at an extreme, so all four are compared.
    Vector2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    Vector2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    return Rect::MinMax(lo, hi);
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const {
    Matrix4x4 m = LocalToScreenMatrix();
    // Only the plane of the rect matters: solve the 2D affine part.
    glm::mat2 linear{Vector2(m[0]), Vector2(m[1])};
    float det = glm::determinant(linear);
    // A flattened rect has no inverse; localPoint is left unwritten, so callers must test the
    // result before reading it.
    if (std::fabs(det) < 1e-12f) return false;
    Vector2 offset(m[3]);
    localPoint = glm::inverse(linear) * (screenPoint - offset);
    return true;
}

Vector2 RectTransform::LocalPointToScreen(Vector2 localPoint) const {
    return Vector2(math::MultiplyPoint(LocalToScreenMatrix(), Vector3(localPoint, 0.0f)));
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

}  // namespace snip
