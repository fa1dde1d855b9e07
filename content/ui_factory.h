#pragma once
// Small builders for the game's screens, so a scene builder reads like the layout it makes:
// a canvas, panels, labels, buttons and bars, placed by anchors in the 1080 x 1920 logical screen.
// Shapes are drawn by the desktop from the sprite's texture key ("shape:round:R", "shape:circle").

#include <string>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/ui/rect.h"

namespace snip {
class Button;
class Canvas;
class Image;
class InputField;
class RawImage;
class RectTransform;
class Slider;
class Text;
}  // namespace snip

namespace snipwell::content {

/// Where a widget sits: anchors (0..1 of the parent), pivot, size in pixels and offset from the anchor.
struct UiPlace {
    snip::Vector2 anchorMin{0.5f, 0.5f};
    snip::Vector2 anchorMax{0.5f, 0.5f};
    snip::Vector2 pivot{0.5f, 0.5f};
    snip::Vector2 size{100, 100};
    snip::Vector2 position{0, 0};

    /// A fixed-size widget at `anchor` of its parent, offset by `offset`.
    static UiPlace At(snip::Vector2 anchor, snip::Vector2 widgetSize, snip::Vector2 offset = {0, 0});
    /// Stretched over the whole parent, inset by `inset` pixels on each side.
    static UiPlace Fill(float inset = 0.0f);
};

/// The game's palette, so every screen speaks the same colours.
namespace palette {
inline constexpr snip::Color kInk{0.13f, 0.11f, 0.17f, 1.0f};
inline constexpr snip::Color kPanel{1.0f, 0.97f, 0.93f, 0.96f};
inline constexpr snip::Color kAccent{0.96f, 0.42f, 0.45f, 1.0f};
inline constexpr snip::Color kAccentDark{0.74f, 0.24f, 0.32f, 1.0f};
inline constexpr snip::Color kGood{0.36f, 0.78f, 0.45f, 1.0f};
inline constexpr snip::Color kBad{0.93f, 0.33f, 0.27f, 1.0f};
inline constexpr snip::Color kGold{1.0f, 0.8f, 0.25f, 1.0f};
inline constexpr snip::Color kSky{0.55f, 0.75f, 0.95f, 1.0f};
inline constexpr snip::Color kShadow{0.0f, 0.0f, 0.0f, 0.35f};
}  // namespace palette

/// A root canvas over the logical screen.
snip::Canvas* MakeCanvas(snip::World& world, const std::string& name, int sortingOrder = 0);
/// An empty rect under `parent`.
snip::RectTransform* MakeRect(snip::World& world, snip::Transform* parent, const std::string& name, const UiPlace& place);
/// A coloured panel; `shape` is a sprite texture key ("shape:round:24") or empty for a plain rect.
snip::Image* MakePanel(snip::World& world, snip::Transform* parent, const std::string& name, const UiPlace& place,
                       snip::Color colour, const std::string& shape = "");
/// A label; `size` is the font size in pixels.
snip::Text* MakeLabel(snip::World& world, snip::Transform* parent, const std::string& name, const UiPlace& place,
                      const std::string& text, float size, snip::Color colour,
                      snip::TextAnchor alignment = snip::TextAnchor::MiddleCenter);
/// A rounded button with a centred label; the label is the button object's first child.
snip::Button* MakeButton(snip::World& world, snip::Transform* parent, const std::string& name, const UiPlace& place,
                         const std::string& label, snip::Color colour = palette::kAccent,
                         snip::Color labelColour = snip::Color::White());
/// A progress bar: a rounded track and a horizontally filled image over it (returned).
snip::Image* MakeBar(snip::World& world, snip::Transform* parent, const std::string& name, const UiPlace& place,
                     snip::Color track, snip::Color fill);

/// A one-line text field: a white rounded box whose inset text area (it clips) holds a dim italic
/// placeholder and the text in ink, both `fontSize` pixels, left aligned.
snip::InputField* MakeInputField(snip::World& world, snip::Transform* parent, const std::string& name,
                                 const UiPlace& place, const std::string& placeholder, float fontSize);

/// A picture of a render texture (a camera's target, found by the texture's name).
snip::RawImage* MakeRawImage(snip::World& world, snip::Transform* parent, const std::string& name, const UiPlace& place,
                             const std::string& texture);
/// A horizontal slider over minValue..maxValue: a rounded track, a fill and a round handle.
snip::Slider* MakeSlider(snip::World& world, snip::Transform* parent, const std::string& name, const UiPlace& place,
                         float minValue, float maxValue, snip::Color track = palette::kShadow,
                         snip::Color handle = snip::Color::White());

}  // namespace snipwell::content
