#pragma once
// The fixed 1080 x 1920 logical screen fitted into a window of any size: scaled to fit with its
// aspect kept and centred, with black bars on the two sides (wide windows) or above and below
// (tall windows). Input and drawing use the same integer game area, so a click lands exactly on
// what is drawn under it.

#include "engine/math/math.h"

namespace snip::desktop {

/// A window point mapped to the logical screen.
struct LogicalPoint {
    /// Logical pixels (origin bottom left, y up), clamped to the screen.
    Vector2 position{0, 0};
    /// False when the window point lies in a bar (or the window has no area).
    bool inside = false;
};

/// Where the logical screen sits in a window, in window pixels with the origin at the top left
/// (as window events report points); GlViewportY() gives the bottom-left form GL wants.
struct Letterbox {
    static constexpr int kLogicalWidth = 1080;
    static constexpr int kLogicalHeight = 1920;

    int windowWidth = 0;
    int windowHeight = 0;
    /// The game area: left, top, width and height in window pixels.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    /// The largest centred area of the logical aspect inside a window of this size; sizes of
    /// zero or below give an empty area (a minimised window).
    static Letterbox Fit(int windowWidth, int windowHeight);

    bool Empty() const { return width <= 0 || height <= 0; }
    /// Window pixels per logical pixel (0 when empty).
    float Scale() const { return Empty() ? 0.0f : static_cast<float>(width) / kLogicalWidth; }
    /// Bottom edge of the game area counted from the window's bottom, for glViewport.
    int GlViewportY() const { return windowHeight - y - height; }

    /// Maps a window point (top-left origin, y down, continuous: a pixel's centre is +0.5) to
    /// logical pixels; points in the bars come back clamped to the nearest screen edge.
    LogicalPoint ToLogical(Vector2 windowPoint) const;
    /// Maps a logical point to the continuous window point it is drawn at.
    Vector2 ToWindow(Vector2 logical) const;
};

/// What the renderer draws into on the screen: the default framebuffer's size in pixels and the
/// game area in it.
struct ScreenTarget {
    int drawableWidth = 0;
    int drawableHeight = 0;
    Letterbox letterbox;
    /// A target for a drawable of this size, with its fitted game area.
    static ScreenTarget Of(int width, int height) { return {width, height, Letterbox::Fit(width, height)}; }
};

}  // namespace snip::desktop
