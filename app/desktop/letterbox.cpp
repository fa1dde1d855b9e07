/*
 * Fits the logical screen into a window and maps points both ways. Fit stores an integer rectangle
 * that ToLogical and ToWindow both read, so they undo each other inside it, up to float rounding.
 * An empty rectangle returns early, before any division by its size.
 */
#include "app/desktop/letterbox.h"

#include <algorithm>
#include <cmath>

namespace snip::desktop {

Letterbox Letterbox::Fit(int windowWidth, int windowHeight) {
    Letterbox box;
    box.windowWidth = std::max(windowWidth, 0);
    box.windowHeight = std::max(windowHeight, 0);
    if (box.windowWidth == 0 || box.windowHeight == 0) return box;

    // The smaller ratio lets both sides fit: a 1920 x 1080 window gives 0.5625, so 607.5 rounds to
    // a 608 x 1080 area at x = 656.
    const double scale = std::min(static_cast<double>(box.windowWidth) / kLogicalWidth,
                                  static_cast<double>(box.windowHeight) / kLogicalHeight);
    // Rounding may overshoot by one pixel on the fitted side; the window is the hard limit.
    box.width = std::min(box.windowWidth, static_cast<int>(std::lround(kLogicalWidth * scale)));
    box.height = std::min(box.windowHeight, static_cast<int>(std::lround(kLogicalHeight * scale)));
    box.x = (box.windowWidth - box.width) / 2;
    box.y = (box.windowHeight - box.height) / 2;
    return box;
}

LogicalPoint Letterbox::ToLogical(Vector2 windowPoint) const {
    LogicalPoint out;
    if (Empty()) return out;
    const float localX = windowPoint.x - static_cast<float>(x);
    const float localY = windowPoint.y - static_cast<float>(y);
    // Tested before the clamp below, which would make points in the bars look inside.
    out.inside = localX >= 0.0f && localX < static_cast<float>(width) && localY >= 0.0f &&
                 localY < static_cast<float>(height);
    const float lx = localX * kLogicalWidth / static_cast<float>(width);
    // Flips y: the top edge, localY 0, becomes 1920.
    const float ly = kLogicalHeight - localY * kLogicalHeight / static_cast<float>(height);
    out.position = {std::clamp(lx, 0.0f, static_cast<float>(kLogicalWidth)),
                    std::clamp(ly, 0.0f, static_cast<float>(kLogicalHeight))};
    return out;
}

Vector2 Letterbox::ToWindow(Vector2 logical) const {
    if (Empty()) return {0, 0};
    return {static_cast<float>(x) + logical.x * static_cast<float>(width) / kLogicalWidth,
            static_cast<float>(y) + (kLogicalHeight - logical.y) * static_cast<float>(height) / kLogicalHeight};
}

}  // namespace snip::desktop
