/*
 * Keeps a root canvas's rect matched to the world's screen, and finds a canvas's place in its tree
 * by walking up the parent transforms. Drive runs from Awake, from OnEnable and from the event
 * system's per-frame pass, and does nothing on a nested canvas. Awake also registers the canvas
 * with the EventSystem, whose draw list and hit tests start from registered canvases.
 */
#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace snip {

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // The walk has no early exit: each canvas found is higher than the one before, so the last is
    // the topmost.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::IsShown() const {
    if (!isActiveAndEnabled()) return false;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (!c->enabled()) return false;
    return true;
}

void Canvas::Drive() {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas()) return;
    World* w = gameObject()->world();
    Vector2 screen(w ? static_cast<float>(w->Options().screenWidth) : 1080.0f,
                   w ? static_cast<float>(w->Options().screenHeight) : 1920.0f);
    // Writes only on a difference, so an undisturbed canvas is not touched each frame.
    if (rt->anchorMin() != Vector2(0, 0) || rt->anchorMax() != Vector2(0, 0) ||
        rt->pivot() != Vector2(0.5f, 0.5f) || rt->sizeDelta() != screen) {
        rt->SetShape({0, 0}, {0, 0}, {0.5f, 0.5f}, screen);
    }
    // A 1080 x 1920 screen gives (540, 960); with the middle pivot the rect then spans from (0, 0)
    // to (1080, 1920).
    Vector3 centre(screen * 0.5f, 0.0f);
    if (rt->position() != centre) rt->SetPosition(centre);
    if (rt->rotation() != math::Identity()) rt->SetRotation(math::Identity());
    // Undo a scaled parent, so one world unit is one screen pixel.
    Vector3 parentScale = rt->parent() ? rt->parent()->lossyScale() : Vector3(1, 1, 1);
    // A parent scale of 0.5 gives a local scale of 2; a zero axis falls back to 1 to avoid
    // dividing by zero.
    auto inverse = [](float v) { return v == 0.0f ? 1.0f : 1.0f / v; };
    Vector3 scale(inverse(parentScale.x), inverse(parentScale.y), inverse(parentScale.z));
    if (rt->localScale() != scale) rt->SetLocalScale(scale);
}

void Canvas::Awake() {
    if (!rectTransform()) {
        Log::Error("Canvas on '" + gameObject()->name +
                   "' needs a RectTransform; create its object with CreateGameObjectWith<RectTransform>");
        return;
    }
    if (World* w = gameObject()->world()) w->GetSystem<EventSystem>().RegisterCanvas(this);
    Drive();
}

void Canvas::OnEnable() {
    Drive();
}

}  // namespace snip
