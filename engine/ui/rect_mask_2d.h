#pragma once
// Rectangular clipping of a UI subtree.

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace snip {

/// Clips the drawing and the pointer hits of everything below to this object's rect (a scroll
/// view's viewport carries one, so rows scrolled out of view cannot be tapped).
class RectMask2D : public Behaviour {
  public:
    /// The clip rect in screen pixels.
    Rect ScreenClipRect() const;
};

}  // namespace snip
