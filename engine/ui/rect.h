#pragma once
// Small geometry values of the UI: axis-aligned rectangles, paddings and the nine alignment
// anchors. Rectangles are in pixels of whatever space they are given in (a rect transform's
// local space or the logical screen), origin at the bottom left, y up.

#include <algorithm>

#include "engine/math/math.h"

namespace snip {

/// Axis-aligned rectangle: (x, y) is the bottom-left corner; width and height may be 0.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float px, float py, float w, float h) : x(px), y(py), width(w), height(h) {}
    /// The rectangle spanning two corners given in any order.
    static Rect MinMax(Vector2 a, Vector2 b) {
        Vector2 lo = glm::min(a, b), hi = glm::max(a, b);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    /// True when p lies inside or on the border.
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool Overlaps(const Rect& o) const {
        return o.xMax() >= x && o.x <= xMax() && o.yMax() >= y && o.y <= yMax();
    }
    /// The common part of two rectangles; zero-sized at the nearer edge when they do not overlap.
    Rect Intersect(const Rect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::max(x0, std::min(xMax(), o.xMax())), y1 = std::max(y0, std::min(yMax(), o.yMax()));
        return {x0, y0, x1 - x0, y1 - y0};
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

/// Inner padding in pixels, as layout groups use it.
struct RectOffset {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

/// Where content sits inside a rectangle. The order (rows top to bottom, columns left to right)
/// is used arithmetically: column = value % 3, row = value / 3.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// Horizontal share of an anchor: 0 left, 0.5 centre, 1 right.
inline float HorizontalShare(TextAnchor a) {
    const int column = static_cast<int>(a) % 3;
    return static_cast<float>(column) * 0.5f;
}
/// Vertical share measured from the top: 0 upper, 0.5 middle, 1 lower.
inline float VerticalShareFromTop(TextAnchor a) {
    const int row = static_cast<int>(a) / 3;
    return static_cast<float>(row) * 0.5f;
}

}  // namespace snip
