#pragma once
// What the event system tells UI components about a pointer (a finger, or the mouse as pointer
// 0), and the handler interfaces components implement to hear it. A handler is found by walking up
// from the graphic under the pointer to the first object with a live component implementing the
// interface; every live component of that object implementing it is called.

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

namespace snip {

class Canvas;
class Graphic;

/// One hit of a UI raycast.
struct RaycastResult {
    Handle<GameObject> gameObject;
    Handle<Graphic> graphic;
    /// The root canvas that drew the graphic.
    Handle<Canvas> canvas;
    int sortingOrder = 0;
    /// Draw position among all graphics (higher is drawn later, nearer the viewer).
    int depth = 0;
    Vector2 screenPosition{0, 0};

    bool isValid() const { return static_cast<bool>(gameObject); }
};

/// The state of one pointer, passed to every handler. Valid for the call; copy what you keep.
struct PointerEventData {
    int pointerId = 0;
    /// Current position in logical screen pixels, and its change since the previous event.
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
    /// Mouse-wheel change (y) for scroll events.
    Vector2 scrollDelta{0, 0};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    /// The object that received the press (the down handler, or the click handler when no object
    /// handles the press itself); null once a drag took over.
    Handle<GameObject> pointerPress;
    /// The object hit when the press began.
    Handle<GameObject> rawPointerPress;
    /// The object that receives drag events.
    Handle<GameObject> pointerDrag;
    bool eligibleForClick = false;
    bool dragging = false;
    /// Drags start only after the pointer moved the system's drag threshold (handlers of the
    /// potential drag may turn this off, as sliders do).
    bool useDragThreshold = true;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
/// Press and release on the same handler without a drag in between.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
/// Told at the press that a drag may follow.
class IInitializePotentialDragHandler {
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
/// Mouse wheel over the object.
class IScrollHandler {
  public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace snip
