#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace snip {

namespace {

// Walks the groups from the component's object upwards, stopping after one that ignores its
// parents, and folds `fn` over the enabled ones.
template <typename Fn>
void ForEachGroup(const Component& component, Fn fn) {
    for (Transform* t = component.transform(); t; t = t->parent()) {
        bool stop = false;
        t->gameObject()->ForEachComponent<CanvasGroup>([&](CanvasGroup* g) {
            if (!g->isActiveAndEnabled()) return;
            fn(*g);
            stop = stop || g->ignoreParentGroups;
        });
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::AlphaFor(const Component& component) {
    float a = 1.0f;
    ForEachGroup(component, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::AllowsInteraction(const Component& component) {
    bool ok = true;
    ForEachGroup(component, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycasts(const Component& component) {
    bool ok = true;
    ForEachGroup(component, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace snip
