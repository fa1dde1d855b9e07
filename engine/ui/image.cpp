/*
 * Works out how large an image is and which part of its rect it covers. The sprite's natural size
 * feeds both the layout sizes and the aspect fit, with zero standing for unknown. The drawn rect
 * is derived from the current rect on each call, and the fill then cuts that result, so
 * preserveAspect and a linear fill combine.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"

namespace snip {

void Image::SetFillAmount(float amount) {
    if (!std::isfinite(amount)) {
        Log::Warning("Image '" + gameObject()->name + "': ignored a non-finite fill amount");
        return;
    }
    fill = math::Clamp01(amount);
}

// The sprite's own size wins; the registry is asked only when either of its dimensions is not
// positive.
Vector2 Image::NativeSize() const {
    if (sprite.size.x > 0 && sprite.size.y > 0) return sprite.size;
    if (sprite.empty()) return {0, 0};
    if (auto s = SpriteRegistry::Find(sprite.name)) return s->size;
    return {0, 0};
}

void Image::SetNativeSize() {
    Vector2 size = NativeSize();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    if (size.x <= 0 || size.y <= 0) {
        Log::Warning("Image '" + gameObject()->name + "': SetNativeSize without a sprite of known size ('" +
                     sprite.name + "')");
        return;
    }
    // Collapse the anchors so the size delta is the size.
    rt->SetShape(rt->anchorMin(), rt->anchorMin(), rt->pivot(), size);
}

float Image::preferredWidth() const {
    return NativeSize().x;
}
float Image::preferredHeight() const {
    return NativeSize().y;
}

// A 200x100 sprite in a 100x100 rect has aspect 2 against 1, so it keeps width 100, gets height 50
// and starts 25 above the bottom.
Rect Image::DrawRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    Vector2 native = NativeSize();
    if (!preserveAspect || native.x <= 0 || native.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float spriteAspect = native.x / native.y;
    float rectAspect = r.width / r.height;
    Vector2 size = r.size();
    if (spriteAspect > rectAspect)
        size.y = r.width / spriteAspect;
    else
        size.x = r.height * spriteAspect;
    Vector2 c = r.center();
    return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

Rect Image::FilledRect() const {
    Rect r = DrawRect();
    if (type != Type::Filled) return r;
    if (fillMethod == FillMethod::Horizontal) {
        // With width 200 and fill 0.25, origin 1 shows the 50 pixels ending at xMax.
        float w = r.width * fill;
        return {fillOrigin == 1 ? r.xMax() - w : r.x, r.y, w, r.height};
    }
    if (fillMethod == FillMethod::Vertical) {
        float h = r.height * fill;
        return {r.x, fillOrigin == 1 ? r.yMax() - h : r.y, r.width, h};
    }
    return r;
}

}  // namespace snip
