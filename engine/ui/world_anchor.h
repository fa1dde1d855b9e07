#pragma once
// Keeps a UI rect over a point of the 3D world: a progress bar over a station, a price tag over a
// decoration. Put it on a RectTransform under a screen canvas; after every LateUpdate (once the
// cameras, tweens and behaviours have moved things) the UI projects the target's position plus
// `worldOffset` through the camera and moves the rect's pivot to that screen point, plus
// `screenOffset`. The rect keeps its size: it is a screen overlay that follows, not a sign in
// the world that shrinks with distance.
//
// While the point is behind the camera (nearer than its near plane), the rect lies wholly off
// the screen, the target is gone or there is no camera, the rect and everything under it is
// neither drawn nor hit by the pointer. Anchored siblings are drawn far to near, so a nearer
// tag covers (and takes the tap from) a farther one.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

namespace snip {

class Camera;
class Transform;

class WorldAnchor : public Behaviour {
  public:
    /// The world object followed; null hides the rect.
    Handle<Transform> target;
    /// Added to the target's world position, in world units (for example 2 up, over a head).
    Vector3 worldOffset{0, 0, 0};
    /// Added to the projected point, in logical screen pixels.
    Vector2 screenOffset{0, 0};
    /// The camera that projects; null (or a destroyed camera) means the main camera.
    Handle<Camera> camera;

    /// True when the last placement put the rect on the screen in front of the camera.
    bool isVisible() const { return visible; }
    /// The anchor point in screen pixels at the last placement; z = its distance in front of the
    /// camera (negative behind).
    Vector3 screenPoint() const { return projected; }
    /// Projects and places the rect now; the UI does this after every LateUpdate.
    void Place();

    /// Joins the UI's placement list and places the rect at once.
    void OnEnable() override;

  private:
    bool visible = false;
    Vector3 projected{0, 0, 0};
    bool warned = false;
};

}  // namespace snip
