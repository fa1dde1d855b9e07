/*
 * Measures one object along one axis and, through the fitter, writes the result back to its rect.
 * Measuring can recurse: a layout group on the object measures its children, which may come back
 * here for each child. Components that are disabled or on an inactive object contribute nothing.
 */
#include "engine/ui/layout_element.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"

namespace snip {

bool TakesPartInLayout(const Behaviour& b) {
    return b.enabled() && b.gameObject()->activeInHierarchy();
}

bool IgnoresLayout(const GameObject& object) {
    for (LayoutElement* e : object.GetComponents<LayoutElement>())
        if (TakesPartInLayout(*e) && e->ignoreLayout) return true;
    return false;
}

// Groups and graphics are merged by maximum, then layout elements overwrite the result, so an
// element can also lower a measured size. With several live elements, the last one that sets a
// value wins.
LayoutSizes GetLayoutSizes(const GameObject& object, int axis) {
    LayoutSizes s;
    // Content first: a layout group measures its children; texts and images their content.
    for (LayoutGroup* g : object.GetComponents<LayoutGroup>()) {
        if (!TakesPartInLayout(*g)) continue;
        LayoutSizes gs = g->MeasureAxis(axis);
        s.min = std::max(s.min, gs.min);
        s.preferred = std::max(s.preferred, gs.preferred);
        s.flexible = std::max(s.flexible, gs.flexible);
    }
    for (Graphic* gr : object.GetComponents<Graphic>()) {
        if (!TakesPartInLayout(*gr)) continue;
        s.preferred = std::max(s.preferred, axis == 0 ? gr->preferredWidth() : gr->preferredHeight());
    }
    for (LayoutElement* e : object.GetComponents<LayoutElement>()) {
        if (!TakesPartInLayout(*e)) continue;
        float mn = axis == 0 ? e->minWidth : e->minHeight;
        float pr = axis == 0 ? e->preferredWidth : e->preferredHeight;
        float fl = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (mn >= 0.0f) s.min = mn;
        if (pr >= 0.0f) s.preferred = pr;
        if (fl >= 0.0f) s.flexible = fl;
    }
    // Keeps preferred from falling below min: a text preferring 80 under an element with only
    // minWidth 100 ends with preferred 100.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (mode == FitMode::Unconstrained || !rt) return;
    LayoutSizes s = GetLayoutSizes(*gameObject(), axis);
    float size = mode == FitMode::MinSize ? s.min : s.preferred;
    auto a = axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
    // LateUpdate comes through here repeatedly, so an unchanged size is not written again.
    if (rt->rect().size()[axis] != size) rt->SetSizeWithCurrentAnchors(a, size);
}

// Width goes first, so the height is measured with the fitted width already in place.
void ContentSizeFitter::OnEnable() {
    Fit(0);
    Fit(1);
}

void ContentSizeFitter::LateUpdate() {
    // A fitter beside a layout group is applied by the group's own pass, in the right order.
    for (LayoutGroup* g : gameObject()->GetComponents<LayoutGroup>())
        if (TakesPartInLayout(*g)) return;
    Fit(0);
    Fit(1);
}

}  // namespace snip
