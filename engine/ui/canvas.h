#pragma once
// A canvas: the root of a UI tree, drawn over the scene on the logical screen (1080 x 1920 by
// default, origin bottom left, y up). Enabling or disabling the canvas shows or hides its whole
// tree, nested canvases included. Canvases are drawn in ascending sortOrder, equal orders in
// hierarchy order; so the pointer meets the highest order first, then the one later in the
// hierarchy. A canvas nested in another is drawn in its parent's place unless it sets
// overrideSorting, which makes it sort by its own order.
//
// The root canvas's rect transform is driven: anchors and pivot fixed, size = the screen, world
// position = the screen centre, no rotation; so world positions of UI objects are screen pixels.

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace snip {

class RectTransform;

class Canvas : public Behaviour {
  public:
    /// Drawing order against other root canvases (higher is drawn later, on top).
    int sortingOrder = 0;
    /// A nested canvas with this set sorts by its own sortingOrder instead of its parent's place.
    bool overrideSorting = false;

    /// The canvas's rect transform; null (with an error at Awake) on a plain transform.
    RectTransform* rectTransform() const;
    /// True when no canvas is above this one.
    bool isRootCanvas() const;
    /// The topmost canvas of this tree (this one when it is the root).
    Canvas* rootCanvas() const;
    /// True when this canvas and every canvas above it are enabled and the object is active: its
    /// tree is drawn and can be hit.
    bool IsShown() const;
    /// Re-applies the screen size and placement to a root canvas's rect (done every frame).
    void Drive();

    void Awake() override;
    void OnEnable() override;
};

}  // namespace snip
