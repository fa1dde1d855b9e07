#pragma once
// Taps on colliders reach enabled behaviours on the collider's object that also derive from
// MouseListener. Each frame, before Update, the pointer (mouse button 0 / finger 0) is cast from
// the main camera into the scene (default raycast layers within the camera's culling mask,
// triggers as Physics::queriesHitTriggers says):
//   OnMouseDown        the pointer went down over this collider
//   OnMouseDrag        every later frame while it stays down (wherever it is)
//   OnMouseUp          it came up, after going down over this collider (wherever it is now)
//   OnMouseUpAsButton  it came up over the same collider it went down on
// UI elements do not block these; game code checks the pointer over UI itself.

namespace snip {

class MouseListener {
  public:
    virtual ~MouseListener() = default;
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
};

}  // namespace snip
