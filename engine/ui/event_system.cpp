/*
 * Turns the frame's touches, wheel and typed input into calls on UI handler interfaces, and
 * answers which graphics lie under a point. Drawing and hit testing share one walk over the sorted
 * canvases, so what is drawn last is hit first. A press picks its press and drag targets and
 * stores them in the pointer's entry in `pointers`; later moves and the release act on those
 * stored targets rather than choosing new ones. Canvases are driven before the pointers are
 * handled, and typing comes last. Handlers can destroy or disable objects, so targets are kept as
 * handles and looked up again after calls.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <set>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/world_anchor.h"

namespace snip {

namespace {

GameObject* ParentOf(GameObject* g) {
    Transform* p = g->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

template <typename I>
bool HasHandler(GameObject& g) {
    // The cast goes sideways from Behaviour to an interface it does not derive from, so it has to
    // be a dynamic_cast; it gives null when the component's class does not implement I.
    for (Behaviour* b : g.GetComponents<Behaviour>())
        if (b->isActiveAndEnabled() && dynamic_cast<I*>(b)) return true;
    return false;
}

/// The first object from `g` upwards with a live handler of I.
template <typename I>
GameObject* FindHandler(GameObject* g) {
    // An object about to be destroyed is passed over, but the climb goes on, so its parent can
    // still take the event.
    for (; g; g = ParentOf(g))
        if (!g->IsPendingDestroy() && HasHandler<I>(*g)) return g;
    return nullptr;
}

/// Calls every live handler of I on `g`; handlers may destroy or disable one another meanwhile.
template <typename I, typename Fn>
void Execute(GameObject* g, PointerEventData& e, Fn call) {
    if (!g) return;
    // The targets are gathered as handles before the first call. A handler that destroys a later
    // target leaves an empty handle, which is skipped, and one that disables it is caught by the
    // second enabled check.
    std::vector<Handle<Behaviour>> targets;
    for (Behaviour* b : g->GetComponents<Behaviour>())
        if (b->isActiveAndEnabled() && dynamic_cast<I*>(b)) targets.emplace_back(b);
    for (auto& h : targets)
        if (Behaviour* b = h.Get())
            if (b->isActiveAndEnabled()) call(*dynamic_cast<I*>(b), e);
}

// Only the nearest object with a live handler gets the event; it does not bubble further up.
// Returns that object, or null when there is none, which Execute accepts.
template <typename I, typename Fn>
GameObject* ExecuteHierarchy(GameObject* g, PointerEventData& e, Fn call) {
    GameObject* target = FindHandler<I>(g);
    Execute<I>(target, e, call);
    return target;
}

// Builds a key that sorts objects in hierarchy order: scene index first, then sibling indices from
// the root down. Vectors compare element by element and a prefix comes first, so {0,2} sorts
// before its child {0,2,1}, and both before {0,3}. The climb collects the indices from the leaf
// up, hence the reversal.
std::vector<int> HierarchyOrder(World& world, GameObject& g) {
    std::vector<int> path;
    for (Transform* t = g.transform(); t; t = t->parent()) path.push_back(t->GetSiblingIndex());
    std::vector<Scene*> scenes = world.Scenes();
    auto it = std::find(scenes.begin(), scenes.end(), g.scene());
    path.push_back(static_cast<int>(it - scenes.begin()));  // the persistent scene counts last
    std::reverse(path.begin(), path.end());
    return path;
}

// An enabled anchor whose point is out of sight; its object and everything under it is skipped.
bool HiddenByAnchor(GameObject& g) {
    bool hidden = false;
    g.ForEachComponent<WorldAnchor>([&](WorldAnchor* a) {
        if (a->isActiveAndEnabled() && !a->isVisible()) hidden = true;
    });
    return hidden;
}

// Anchored siblings in sight are drawn far to near (so the nearest is on top and hit first); the
// other children keep their places.
void SortAnchoredChildren(std::vector<GameObject*>& children) {
    // Only the positions held by visible anchored children are refilled. With children A (z 5), P
    // (no anchor), B (z 9), the slots are 0 and 2 and the result is B, P, A: P stays put and the
    // nearer A is drawn last.
    std::vector<size_t> slots;
    std::vector<std::pair<float, GameObject*>> anchored;
    for (size_t i = 0; i < children.size(); ++i) {
        WorldAnchor* a = children[i]->GetComponent<WorldAnchor>();
        if (!a || !a->isActiveAndEnabled() || !a->isVisible()) continue;
        slots.push_back(i);
        anchored.emplace_back(a->screenPoint().z, children[i]);
    }
    if (anchored.size() < 2) return;
    // The stable sort keeps hierarchy order between anchors at the same depth, so they do not swap
    // places from frame to frame.
    std::stable_sort(anchored.begin(), anchored.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t k = 0; k < slots.size(); ++k) children[slots[k]] = anchored[k].second;
}

// `withAlpha`: the draw list needs each graphic's group alpha; a raycast does not, and working it
// out walks every graphic's parents. `anchored`: some world anchor exists, so objects must be
// checked for one (most screens have none, and their walk stays as cheap as before).
void Visit(GameObject& g, Canvas* root, bool clipped, Rect clip, bool withAlpha, bool anchored,
           std::vector<UIDrawItem>& out) {
    // activeSelf is enough here: the walk starts at a shown canvas and stops at an inactive
    // object, so the parents are already known to be active.
    if (!g.activeSelf() || g.IsPendingDestroy()) return;
    if (anchored && HiddenByAnchor(g)) return;
    // The starting object is exempt, otherwise an override-sorted canvas would skip itself when
    // its own walk begins.
    if (&g != root->gameObject()) {
        bool ownRoot = false;
        g.ForEachComponent<Canvas>([&](Canvas* c) {
            // drawn as a root of its own, or not at all
            if (c->overrideSorting || !c->enabled()) ownRoot = true;
        });
        if (ownRoot) return;
    }
    // Masks are folded in before the graphics, so a mask also clips graphics on its own object.
    // `clip` and `clipped` are by-value parameters, so the narrowing reaches this object and its
    // descendants but not its siblings.
    g.ForEachComponent<RectMask2D>([&](RectMask2D* m) {
        if (!m->isActiveAndEnabled()) return;
        Rect r = m->ScreenClipRect();
        clip = clipped ? clip.Intersect(r) : r;
        clipped = true;
    });
    // An object's own graphics are added before its children's, which puts the children on top.
    g.ForEachComponent<Graphic>([&](Graphic* gr) {
        if (!gr->isActiveAndEnabled()) return;
        UIDrawItem item;
        item.graphic = gr;
        item.canvas = root;
        item.sortingOrder = root->sortingOrder;
        item.clipped = clipped;
        item.clipRect = clip;
        item.groupAlpha = withAlpha ? CanvasGroup::AlphaFor(*gr) : 1.0f;
        out.push_back(item);
    });
    Transform* t = g.transform();
    if (!anchored) {
        for (int i = 0; i < t->childCount(); ++i)
            Visit(*t->GetChild(i)->gameObject(), root, clipped, clip, withAlpha, false, out);
        return;
    }
    // Sorting works on a copied list, so the sibling order in the transforms is left alone.
    std::vector<GameObject*> children;
    children.reserve(static_cast<size_t>(t->childCount()));
    for (int i = 0; i < t->childCount(); ++i) children.push_back(t->GetChild(i)->gameObject());
    SortAnchoredChildren(children);
    for (GameObject* child : children) Visit(*child, root, clipped, clip, withAlpha, true, out);
}

}  // namespace

EventSystem* EventSystem::current() {
    World* w = World::Current();
    return w ? &w->GetSystem<EventSystem>() : nullptr;
}

void EventSystem::RegisterCanvas(Canvas* canvas) {
    Handle<Canvas> h(canvas);
    // Registering a canvas twice keeps one entry; a second one would make its whole tree be drawn
    // twice.
    if (std::find(canvases.begin(), canvases.end(), h) == canvases.end()) canvases.push_back(h);
}

void EventSystem::RegisterAnchor(WorldAnchor* anchor) {
    Handle<WorldAnchor> h(anchor);
    if (std::find(anchors.begin(), anchors.end(), h) == anchors.end()) anchors.push_back(h);
}

void EventSystem::AfterLateUpdate() {
    // Dropping dead handles also matters to CollectDrawItems, which uses an empty list to choose
    // the cheaper walk. A disabled anchor stays listed.
    anchors.erase(std::remove_if(anchors.begin(), anchors.end(), [](const Handle<WorldAnchor>& h) { return !h; }),
                  anchors.end());
    // Indexing with a fresh size check stays valid even if the list grows while an anchor is being
    // placed.
    for (size_t i = 0; i < anchors.size(); ++i)
        if (WorldAnchor* a = anchors[i].Get())
            if (a->isActiveAndEnabled()) a->Place();
}

namespace {
// A field on a hidden canvas (its screen was closed) must not keep taking the keys.
bool OnShownCanvas(const InputField& field) {
    // The nearest canvas above the field answers, since IsShown also takes in the canvases above
    // that one. A field under no canvas counts as not shown.
    for (Transform* t = field.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) return c->IsShown();
    return false;
}
}  // namespace

bool EventSystem::WantsTextInput() const {
    InputField* f = focusedField.Get();
    return f && f->isFocused() && f->IsInteractable() && OnShownCanvas(*f);
}

void EventSystem::ProcessTyping() {
    InputField* f = focusedField.Get();
    if (!f) return;
    // A field that can no longer take input loses its focus before any typing is applied, so the
    // frame's keys are left for others.
    if (!f->isFocused() || !f->IsInteractable() || !OnShownCanvas(*f)) {
        f->DeactivateInputField();
        focusedField.Reset();
        return;
    }
    // A copy: the field's handlers run while it is applied.
    const std::vector<TypedInput> typed = world->CurrentInput().typed;
    f->ProcessTyped(typed);
    // The keys are taken on every frame that the field holds a valid focus, even when nothing was
    // typed, and only after the field has had its copy.
    world->TakeKeyInput();
}

std::vector<EventSystem::RootCanvas> EventSystem::SortedRootCanvases() const {
    std::vector<RootCanvas> roots;
    for (const auto& h : canvases) {
        Canvas* c = h.Get();
        if (!c || !c->IsShown() || !c->rectTransform()) continue;
        // A nested canvas without overrideSorting is reached by Visit from its parent. Visit skips
        // the override-sorted ones by the matching test, so a graphic is not listed twice.
        if (!c->isRootCanvas() && !c->overrideSorting) continue;
        roots.push_back({c, HierarchyOrder(*world, *c->gameObject())});
    }
    // Ascending order puts the topmost canvas last. Orders 0 and 5 are settled by the order alone;
    // two canvases at 0 with paths {0,1} and {0,3} fall back to the path, and {0,3} ends up on
    // top.
    std::stable_sort(roots.begin(), roots.end(), [](const RootCanvas& a, const RootCanvas& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.order < b.order;
    });
    return roots;
}

std::vector<UIDrawItem> EventSystem::DrawList() const {
    std::vector<UIDrawItem> out;
    CollectDrawItems(true, out);
    return out;
}

void EventSystem::CollectDrawItems(bool withAlpha, std::vector<UIDrawItem>& out) const {
    out.clear();
    for (const RootCanvas& r : SortedRootCanvases())
        Visit(*r.canvas->gameObject(), r.canvas, false, Rect{}, withAlpha, !anchors.empty(), out);
}

// Whether the item at draw position i takes the point; fills `r` when it does.
bool EventSystem::HitItem(const UIDrawItem& item, int i, Vector2 point, RaycastResult& r) {
    Graphic* g = item.graphic;
    if (!g->raycastTarget) return false;
    if (item.clipped && !item.clipRect.Contains(point)) return false;
    // This check climbs the parents, so it comes after the cheap flag and clip tests. `r` is
    // written only once every test has passed.
    if (!CanvasGroup::BlocksRaycasts(*g)) return false;
    if (!g->Raycast(point)) return false;
    r = RaycastResult{};
    r.gameObject = g->gameObject();
    r.graphic = g;
    r.canvas = item.canvas;
    r.sortingOrder = item.sortingOrder;
    r.depth = i;
    r.screenPosition = point;
    return true;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 point) const {
    std::vector<RaycastResult> hits;
    std::vector<UIDrawItem> items;
    CollectDrawItems(false, items);
    // Walks from the last drawn item to the first. The index is a signed int so that it can reach
    // -1 and end the loop, which is also where it starts for an empty list.
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
        RaycastResult r;
        if (HitItem(items[static_cast<size_t>(i)], i, point, r)) hits.push_back(r);
    }
    return hits;
}

RaycastResult EventSystem::RaycastTop(Vector2 point) const {
    // The first of RaycastAll's hits: the topmost graphic that takes the point.
    std::vector<UIDrawItem> items;
    CollectDrawItems(false, items);
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
        RaycastResult r;
        if (HitItem(items[static_cast<size_t>(i)], i, point, r)) return r;
    }
    return RaycastResult{};
}

bool EventSystem::PointerPosition(int pointerId, Vector2& out) const {
    const InputFrame& in = world->CurrentInput();
    for (const Touch& t : in.touches)
        if (t.fingerId == pointerId) {
            out = t.position;
            return true;
        }
    // A finger with id 0 wins over the mouse. Without one, id 0 still succeeds with the mouse
    // position, while other ids fail unless their finger is in this frame's touches.
    if (pointerId == 0) {
        out = in.mousePosition;
        return true;
    }
    return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    Vector2 p;
    return PointerPosition(pointerId, p) && RaycastTop(p).isValid();
}

const PointerEventData* EventSystem::PointerState(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? nullptr : &it->second;
}

void EventSystem::BeforeUpdate() {
    canvases.erase(
        std::remove_if(canvases.begin(), canvases.end(), [](const Handle<Canvas>& h) { return !h; }),
        canvases.end());
    // Canvas rects are brought up to the screen size before any hit test of this frame relies on
    // them.
    for (const auto& h : canvases)
        if (Canvas* c = h.Get())
            if (c->isActiveAndEnabled()) c->Drive();

    const InputFrame& in = world->CurrentInput();
    std::set<int> seen;
    for (const Touch& t : in.touches) {
        seen.insert(t.fingerId);
        auto it = pointers.find(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began:
                // A finger that begins again without having ended has its old press cancelled
                // first, so its targets get their up and end-drag calls but no click. The entry is
                // erased only after ProcessRelease returns, because that call works on a reference
                // into it.
                if (it != pointers.end()) {
                    ProcessRelease(it->second, t.position, true);
                    pointers.erase(t.fingerId);
                }
                ProcessPress(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A finger already down when the system was made has no press to continue.
                if (it != pointers.end()) ProcessMove(it->second, t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (it != pointers.end()) {
                    ProcessRelease(it->second, t.position, t.phase == TouchPhase::Canceled);
                    pointers.erase(t.fingerId);
                }
                break;
        }
    }
    // Pointers that vanished without a release (the input was cleared) end without a click.
    for (auto it = pointers.begin(); it != pointers.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        // Releasing at the last known position gives a zero delta.
        ProcessRelease(it->second, it->second.position, true);
        it = pointers.erase(it);
    }
    if (in.scrollDelta != 0.0f) ProcessScroll(in.mousePosition, in.scrollDelta);
    // Runs after the pointers, so a focus change they made already decides which field gets this
    // frame's keys.
    ProcessTyping();
}

void EventSystem::ProcessPress(int id, Vector2 position) {
    PointerEventData& e = pointers[id];
    e = PointerEventData{};
    e.pointerId = id;
    e.position = e.pressPosition = position;
    RaycastResult hit = RaycastTop(position);
    e.pointerCurrentRaycast = e.pointerPressRaycast = hit;
    e.eligibleForClick = true;
    GameObject* go = hit.gameObject.Get();
    // Climbs from the hit object, so a press on a child of the field keeps the focus, while a
    // press on nothing ends it. This precedes OnPointerDown, so the old field has let go before a
    // new one can take over.
    if (InputField* field = focusedField.Get()) {
        GameObject* on = go;
        while (on && on != field->gameObject()) on = ParentOf(on);
        if (!on) field->DeactivateInputField();
    }
    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(
        go, e, [](IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); });
    // With no down handler on the way up, the nearest click handler becomes the press target, so
    // an object that handles only clicks can still be clicked.
    if (!press) press = FindHandler<IPointerClickHandler>(go);
    e.pointerPress = press;
    e.rawPointerPress = go;
    GameObject* drag = FindHandler<IDragHandler>(go);
    e.pointerDrag = drag;
    // The drag target hears of the press before any movement. It gets the event data by mutable
    // reference, so it can change useDragThreshold, which ProcessMove reads later.
    Execute<IInitializePotentialDragHandler>(
        drag, e,
        [](IInitializePotentialDragHandler& h, PointerEventData& d) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::ProcessMove(PointerEventData& e, Vector2 position) {
    e.delta = position - e.position;
    e.position = position;
    e.pointerCurrentRaycast = RaycastTop(position);
    GameObject* drag = e.pointerDrag.Get();
    if (!drag || e.delta == Vector2(0, 0)) return;
    if (!e.dragging) {
        // The distance is measured from the press, not from the last frame, so slow movement adds
        // up. With a threshold of 10, a press at x 100 that moves to 106 waits, and moving on to
        // 112 begins the drag; the first OnDrag then has a delta of 6.
        if (e.useDragThreshold && glm::length(position - e.pressPosition) < pixelDragThreshold) return;
        Execute<IBeginDragHandler>(drag, e,
                                   [](IBeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); });
        e.dragging = true;
    }
    // A drag takes the press from a button under the finger, so scrolling a list never clicks a row.
    GameObject* press = e.pointerPress.Get();
    // An object that is both press and drag target keeps its press and can still be clicked after
    // a drag. Otherwise the press target gets its up call now, and clearing the handle stops the
    // release from sending a second one.
    if (press && press != drag) {
        Execute<IPointerUpHandler>(press, e,
                                   [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
        e.eligibleForClick = false;
        e.pointerPress.Reset();
    }
    // Looked up again because the begin-drag and up handlers above may have destroyed the target.
    if ((drag = e.pointerDrag.Get()))
        Execute<IDragHandler>(drag, e, [](IDragHandler& h, PointerEventData& d) { h.OnDrag(d); });
}

void EventSystem::ProcessRelease(PointerEventData& e, Vector2 position, bool canceled) {
    e.delta = position - e.position;
    e.position = position;
    e.pointerCurrentRaycast = RaycastTop(position);
    GameObject* press = e.pointerPress.Get();
    Execute<IPointerUpHandler>(press, e, [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
    // The click handler is searched for afresh from the object under the release. Pressing a
    // button's label and releasing on its icon both lead to the button, so it clicks; releasing
    // elsewhere finds another object or null.
    if (!canceled && press && e.eligibleForClick) {
        GameObject* clickHandler =
            FindHandler<IPointerClickHandler>(e.pointerCurrentRaycast.gameObject.Get());
        if (clickHandler == press)
            Execute<IPointerClickHandler>(
                press, e, [](IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); });
    }
    // A cancelled drag gets its end call too, so a target that saw OnBeginDrag is not left in the
    // middle of a drag.
    if (e.dragging)
        if (GameObject* drag = e.pointerDrag.Get())
            Execute<IEndDragHandler>(drag, e,
                                     [](IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); });
    e.dragging = false;
    e.pointerPress.Reset();
    e.pointerDrag.Reset();
}

void EventSystem::ProcessScroll(Vector2 position, float delta) {
    RaycastResult hit = RaycastTop(position);
    GameObject* go = hit.gameObject.Get();
    if (!go) return;
    // The wheel uses event data of its own that is not stored in `pointers`, so scrolling does not
    // disturb a press or drag in progress.
    PointerEventData e;
    e.position = position;
    e.scrollDelta = {0.0f, delta};
    e.pointerCurrentRaycast = hit;
    ExecuteHierarchy<IScrollHandler>(go, e, [](IScrollHandler& h, PointerEventData& d) { h.OnScroll(d); });
}

}  // namespace snip
