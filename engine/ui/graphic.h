#pragma once
// Base of everything a canvas draws (images, texts). A graphic on an enabled, active object under
// a shown canvas is drawn; with raycastTarget it also catches the pointer, which is what makes
// "the pointer is over a UI element" true and what routes presses to buttons above it.

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/rect.h"

namespace snip {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
  public:
    /// Tint (and alpha) of the graphic.
    Color color = Color::White();
    /// Whether the pointer can hit this graphic.
    bool raycastTarget = true;

    /// The object's rect transform; null when the object was made with a plain transform.
    RectTransform* rectTransform() const;
    /// The nearest canvas on this object or above it, or null.
    Canvas* canvas() const;
    /// True when `screenPoint` hits the graphic's shape (its rect unless a subclass narrows it).
    virtual bool Raycast(Vector2 screenPoint) const;
    /// Sizes the rect to the content's natural size where the graphic has one.
    virtual void SetNativeSize() {}
    /// Natural size of the content for layout groups (0 when it has none).
    virtual float preferredWidth() const { return 0.0f; }
    virtual float preferredHeight() const { return 0.0f; }
};

}  // namespace snip
