#pragma once
// The UI's pointer dispatch and hit test, a world system. Before Update each frame it reads the
// frame's touches (pointer 0 is the mouse too) and sends presses, releases, clicks, drags and
// mouse-wheel scrolls to the UI components under the pointer, so button handlers run before any
// behaviour's Update of the same frame. A click is a press and a release over the same click
// handler with no drag in between.
//
// Hit test: the graphics of shown canvases (see canvas.h), topmost first: higher canvas order,
// then later in the hierarchy, then drawn later inside the canvas. A graphic counts when it is
// enabled on an active object, has raycastTarget, no canvas group above it lets raycasts through,
// the point is inside every rect mask above it, and no world anchor above it is out of sight.
//
// Keyboard: one text field at a time has the focus (see input_field.h). Before Update, after the
// pointers, the focused field gets the frame's typed input and the keys are taken from the frame.
// A press that does not land on the focused field ends its focus.
//
// After every LateUpdate the system places the world-anchored rects (see world_anchor.h).

#include <functional>
#include <map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect.h"
#include "engine/ui/world_anchor.h"

namespace snip {

class Canvas;
class Graphic;

/// One graphic in drawing order, for renderers. Pointers are valid for the call.
struct UIDrawItem {
    Graphic* graphic = nullptr;
    /// The root canvas (or override-sorted canvas) that draws it.
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    /// Screen clip rect of the rect masks above it, when clipped.
    bool clipped = false;
    Rect clipRect;
    /// Product of the canvas groups' alphas above it.
    float groupAlpha = 1.0f;
};

class EventSystem : public WorldSystem {
  public:
    /// The event system of the current world, or null without a world.
    static EventSystem* current();

    /// Pixels a pointer must move from its press before a drag begins.
    float pixelDragThreshold = 10.0f;

    /// True when pointer `pointerId` (a touching finger, or the mouse for 0) is over a UI graphic
    /// that catches the pointer.
    bool IsPointerOverGameObject(int pointerId = 0) const;
    bool IsPointerOverUI(int pointerId = 0) const { return IsPointerOverGameObject(pointerId); }
    /// Every graphic under `screenPoint`, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    /// The topmost graphic under `screenPoint` (invalid when none).
    RaycastResult RaycastTop(Vector2 screenPoint) const;
    /// Every drawn graphic of every shown canvas, in drawing order (back to front).
    std::vector<UIDrawItem> DrawList() const;
    /// The live state of a pointer that is down (null when it is not); valid for the call.
    const PointerEventData* PointerState(int pointerId) const;

    /// Canvases add themselves when they wake; the system drops them once destroyed.
    void RegisterCanvas(Canvas* canvas);
    /// World anchors add themselves when enabled; placed after every LateUpdate while enabled.
    void RegisterAnchor(WorldAnchor* anchor);

    /// The text field with the keyboard focus, or null. Valid for the call.
    InputField* FocusedField() const { return focusedField.Get(); }
    /// Fields call this as they take or give up the focus; use InputField::ActivateInputField.
    void SetFocusedField(InputField* field) { focusedField = Handle<InputField>(field); }
    /// True while a shown text field has the focus: a desktop opens its text input (an on-screen
    /// keyboard on a phone) for it.
    bool WantsTextInput() const;

    void BeforeUpdate() override;
    void AfterLateUpdate() override;

  private:
    struct RootCanvas {
        Canvas* canvas;
        std::vector<int> order;  // scene, then sibling indices from the root
    };
    std::vector<RootCanvas> SortedRootCanvases() const;
    void CollectDrawItems(bool withAlpha, std::vector<UIDrawItem>& out) const;
    static bool HitItem(const UIDrawItem& item, int i, Vector2 point, RaycastResult& r);
    void ProcessPress(int id, Vector2 position);
    void ProcessMove(PointerEventData& e, Vector2 position);
    void ProcessRelease(PointerEventData& e, Vector2 position, bool canceled);
    void ProcessScroll(Vector2 position, float delta);
    void ProcessTyping();
    bool PointerPosition(int pointerId, Vector2& out) const;

    std::vector<Handle<Canvas>> canvases;
    std::vector<Handle<WorldAnchor>> anchors;
    std::map<int, PointerEventData> pointers;
    Handle<InputField> focusedField;
};

}  // namespace snip
