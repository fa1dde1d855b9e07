#pragma once
// A picture on a canvas: a sprite (or a plain rectangle) tinted by the colour, drawn simple,
// sliced, tiled or filled. A filled image shows only `fillAmount` (0..1) of itself, cut along
// its fill method; progress bars and star meters are filled images.

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace snip {

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    /// Origins of the linear fills (the radial ones count corners or edges 0..3 the same way).
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };

    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Where the fill starts: for Horizontal 0 left, 1 right; for Vertical 0 bottom, 1 top.
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Draw the sprite at its own aspect ratio, centred in the rect.
    bool preserveAspect = false;

    /// The shown share, 0..1.
    float fillAmount() const { return fill; }
    /// Sets the shown share, clamped to 0..1 (a non-finite value is refused with a warning).
    void SetFillAmount(float amount);

    /// Sizes the rect to the sprite's natural size (from the sprite, else the registry); with no
    /// known size it warns and changes nothing.
    void SetNativeSize() override;
    float preferredWidth() const override;
    float preferredHeight() const override;

    /// Where the sprite is drawn in local space: the rect, or for preserveAspect the largest
    /// centred rect of the sprite's aspect ratio.
    Rect DrawRect() const;
    /// For a Horizontal or Vertical filled image, the visible part of DrawRect(); else DrawRect().
    Rect FilledRect() const;

  private:
    Vector2 NativeSize() const;
    float fill = 1.0f;
};

/// A texture by name (a camera's picture, a generated texture) with a UV rectangle.
class RawImage : public Graphic {
  public:
    std::string texture;
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace snip
