/*
 * Lays out a row or column by measuring the children and then placing them, one axis at a time.
 * Rebuild runs the whole nested tree for width and then again for height, so heights are measured
 * against settled widths. On each axis a group fits its own rect, arranges its children and then
 * hands the same axis down to child groups. A stored list of sizes lets LateUpdate skip the work
 * while nothing measured has changed.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace snip {

namespace {

template <typename T>
T* Live(const GameObject& g) {
    for (T* t : g.GetComponents<T>())
        if (TakesPartInLayout(*t)) return t;
    return nullptr;
}

}  // namespace

// Sibling order is the layout order. Children pending destruction are left out already, so their
// gap closes without waiting for their removal.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (int i = 0; i < transform()->childCount(); ++i) {
        auto* rt = dynamic_cast<RectTransform*>(transform()->GetChild(i));
        if (!rt || !rt->gameObject()->activeSelf() || rt->gameObject()->IsPendingDestroy()) continue;
        if (IgnoresLayout(*rt->gameObject())) continue;
        out.push_back(rt);
    }
    return out;
}

namespace {

// `current` is the child's size before this pass places it; uncontrolled children are put back at
// exactly that size.
struct ChildSizes {
    RectTransform* rt;
    LayoutSizes s;
    float current;
};

std::vector<ChildSizes> Measure(const std::vector<RectTransform*>& kids, int axis, bool control,
                                bool expand) {
    std::vector<ChildSizes> out;
    for (RectTransform* rt : kids) {
        float current = rt->rect().size()[axis];
        LayoutSizes s;
        if (control) {
            s = GetLayoutSizes(*rt->gameObject(), axis);
        } else {
            // An uncontrolled child has min equal to preferred, so shortage of room cannot shrink
            // its cell; force expand may still enlarge the cell around it.
            s.min = s.preferred = current;
        }
        if (expand) s.flexible = std::max(s.flexible, 1.0f);
        out.push_back({rt, s, current});
    }
    return out;
}

}  // namespace

// Sizes add up along the primary axis and take the maximum across it. Children preferring 50 and
// 30 with spacing 10 and padding 5 on both sides give 100 along the axis, but 60 across it.
LayoutSizes LayoutGroup::MeasureAxis(int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    std::vector<ChildSizes> kids = Measure(LayoutChildren(), axis, control, expand);
    LayoutSizes total;
    if (axis == PrimaryAxis()) {
        for (const auto& k : kids) {
            total.min += k.s.min;
            total.preferred += k.s.preferred;
            total.flexible += k.s.flexible;
        }
        // The empty check matters: size() is unsigned, so subtracting 1 from 0 would wrap to a
        // huge count.
        float gaps = kids.empty() ? 0.0f : spacing * static_cast<float>(kids.size() - 1);
        total.min += gaps;
        total.preferred += gaps;
    } else {
        for (const auto& k : kids) {
            total.min = std::max(total.min, k.s.min);
            total.preferred = std::max(total.preferred, k.s.preferred);
            total.flexible = std::max(total.flexible, k.s.flexible);
        }
    }
    total.min += pad;
    total.preferred += pad;
    return total;
}

namespace {

// Vertical positions are insets from the top edge, so a growing `pos` moves children down although
// y points up.
void PlaceChild(RectTransform* rt, int axis, float pos, float size) {
    rt->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                      size);
}

}  // namespace

// The totals include padding and gaps, so `surplus` is purely spare room. Without flexible
// children it shifts the whole run by the alignment; otherwise it is split by flexible weight. In
// a 300 wide row without padding, two children preferring 50 with weight 1 and spacing 10 total
// 110, so each gains 95 and becomes 145.
void LayoutGroup::ArrangeAlong(int axis) {
    auto* own = dynamic_cast<RectTransform*>(transform());
    if (!own) return;
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float lead = axis == 0 ? padding.left : padding.top;
    const float share = axis == 0 ? HorizontalShare(childAlignment) : VerticalShareFromTop(childAlignment);
    const float size = own->rect().size()[axis];
    std::vector<ChildSizes> kids = Measure(LayoutChildren(), axis, control, expand);
    LayoutSizes total = MeasureAxis(axis);

    float pos = lead;
    float flexibleShare = 0.0f;
    const float surplus = size - total.preferred;
    if (surplus > 0.0f) {
        if (total.flexible == 0.0f)
            pos = lead + surplus * share;
        else
            flexibleShare = surplus / total.flexible;
    }
    // Short of room, children shrink from preferred toward minimum sizes together.
    float minToPreferred = 1.0f;
    // Equal totals would divide by zero. With minimum 100, preferred 200 and size 150 the factor
    // is 0.5, so a child ranging from 40 to 80 gets 60. Below the total minimum, children stay at
    // their minimum and overflow.
    if (total.min != total.preferred)
        minToPreferred = math::Clamp01((size - total.min) / (total.preferred - total.min));
    for (const auto& k : kids) {
        float childSize =
            math::LerpUnclamped(k.s.min, k.s.preferred, minToPreferred) + k.s.flexible * flexibleShare;
        // Only a controlled child takes the cell's size. Another keeps its own and is aligned
        // within the cell: 50 wide in a cell of 145, centred, it is inset by 47.5.
        if (control)
            PlaceChild(k.rt, axis, pos, childSize);
        else
            PlaceChild(k.rt, axis, pos + (childSize - k.current) * share, k.current);
        pos += childSize + spacing;
    }
}

void LayoutGroup::ArrangeAcross(int axis) {
    auto* own = dynamic_cast<RectTransform*>(transform());
    if (!own) return;
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    const float lead = axis == 0 ? padding.left : padding.top;
    const float share = axis == 0 ? HorizontalShare(childAlignment) : VerticalShareFromTop(childAlignment);
    const float size = own->rect().size()[axis];
    const float inner = size - pad;
    for (const auto& k : Measure(LayoutChildren(), axis, control, expand)) {
        float upper = k.s.flexible > 0.0f ? size : k.s.preferred;
        // A flexible child may fill the inner room, others stop at their preferred size, and the
        // minimum wins over both even if the child then sticks out.
        float required = std::max(k.s.min, std::min(inner, upper));
        float start = lead + (inner - required) * share;
        if (control)
            PlaceChild(k.rt, axis, start, required);
        else
            PlaceChild(k.rt, axis, start + (required - k.current) * share, k.current);
    }
}

// The order matters. The own fitter sets the room to share out, and child fitters must finish
// before the children's current sizes are read. A child that is itself a group is skipped there
// because its own ApplyAxis runs its fitter, after this group has placed it.
void LayoutGroup::ApplyAxis(int axis) {
    if (auto* fitter = Live<ContentSizeFitter>(*gameObject())) fitter->Fit(axis);
    std::vector<RectTransform*> kids = LayoutChildren();
    for (RectTransform* k : kids)
        if (!Live<LayoutGroup>(*k->gameObject()))
            if (auto* fitter = Live<ContentSizeFitter>(*k->gameObject())) fitter->Fit(axis);
    if (axis == PrimaryAxis())
        ArrangeAlong(axis);
    else
        ArrangeAcross(axis);
    for (RectTransform* k : kids)
        if (auto* group = Live<LayoutGroup>(*k->gameObject())) group->ApplyAxis(axis);
    // Recorded only after the second axis and the nested groups, since the signature contains the
    // resulting sizes.
    if (axis == 1) lastSignature = Signature();
}

void LayoutGroup::Rebuild() {
    if (!dynamic_cast<RectTransform*>(transform())) return;
    ApplyAxis(0);
    ApplyAxis(1);
}

// Holds the group's own size, then four values per child and axis. Spacing, padding and alignment
// are not part of it, so changing them does not by itself make this group lay out again; call
// Rebuild() for that.
std::vector<float> LayoutGroup::Signature() const {
    std::vector<float> sig;
    if (auto* own = dynamic_cast<RectTransform*>(transform())) {
        Vector2 s = own->rect().size();
        sig.push_back(s.x);
        sig.push_back(s.y);
    }
    for (RectTransform* k : LayoutChildren()) {
        for (int axis = 0; axis < 2; ++axis) {
            LayoutSizes s = GetLayoutSizes(*k->gameObject(), axis);
            sig.push_back(s.min);
            sig.push_back(s.preferred);
            sig.push_back(s.flexible);
            sig.push_back(k->rect().size()[axis]);
        }
    }
    return sig;
}

void LayoutGroup::OnEnable() {
    Rebuild();
}

void LayoutGroup::LateUpdate() {
    if (Signature() != lastSignature) Rebuild();
}

}  // namespace snip
