/*
 * Gives a mask's clip area as the screen bounds of its rect transform.
 */
#include "engine/ui/rect_mask_2d.h"

#include "engine/ui/rect_transform.h"

namespace snip {

Rect RectMask2D::ScreenClipRect() const {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    return rt ? rt->ScreenRect() : Rect{};
}

}  // namespace snip
