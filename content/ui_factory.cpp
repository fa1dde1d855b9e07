/*
 * Creates user interface objects from code, with larger widgets put together from smaller ones.
 * MakeRect makes an object and places it by a UiPlace, MakePanel and MakeLabel put a graphic on
 * it, and buttons, bars, input fields and sliders combine these. The functions return the
 * component a caller goes on to work with, which for a bar is the fill and not the track. Rounded
 * and circular faces are asked for by a texture name such as "shape:round:36".
 */
#include "content/ui_factory.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace snipwell::content {

// Both anchors are the same point, so `widgetSize` is the real size and `offset` the distance of
// the widget's centre from that point.
UiPlace UiPlace::At(snip::Vector2 anchor, snip::Vector2 widgetSize, snip::Vector2 offset) {
    UiPlace p;
    p.anchorMin = p.anchorMax = anchor;
    p.pivot = {0.5f, 0.5f};
    p.size = widgetSize;
    p.position = offset;
    return p;
}

// With the anchors at opposite corners the size is relative to the parent: an inset of 8 gives
// -16, so in a parent 100 wide the widget is 84 wide.
UiPlace UiPlace::Fill(float inset) {
    UiPlace p;
    p.anchorMin = {0, 0};
    p.anchorMax = {1, 1};
    p.size = {-2 * inset, -2 * inset};
    p.position = {0, 0};
    return p;
}

snip::Canvas* MakeCanvas(snip::World& world, const std::string& name, int sortingOrder) {
    snip::GameObject* g = world.CreateGameObjectWith<snip::RectTransform>(name);
    auto* canvas = g->AddComponent<snip::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

snip::RectTransform* MakeRect(snip::World& world, snip::Transform* parent, const std::string& name, const UiPlace& place) {
    snip::GameObject* g = world.CreateGameObjectWith<snip::RectTransform>(name, parent);
    // The cast holds because the object was created with a RectTransform as its transform.
    auto* rt = static_cast<snip::RectTransform*>(g->transform());
    rt->SetShape(place.anchorMin, place.anchorMax, place.pivot, place.size);
    rt->SetAnchoredPosition(place.position);
    return rt;
}

snip::Image* MakePanel(snip::World& world, snip::Transform* parent, const std::string& name, const UiPlace& place,
                       snip::Color colour, const std::string& shape) {
    snip::RectTransform* rt = MakeRect(world, parent, name, place);
    auto* image = rt->gameObject()->AddComponent<snip::Image>();
    image->color = colour;
    // With an empty name the sprite is left as the Image had it and just the colour applies.
    if (!shape.empty()) {
        image->sprite.name = shape;
        image->sprite.texture = shape;
    }
    return image;
}

snip::Text* MakeLabel(snip::World& world, snip::Transform* parent, const std::string& name, const UiPlace& place,
                      const std::string& text, float size, snip::Color colour, snip::TextAnchor alignment) {
    snip::RectTransform* rt = MakeRect(world, parent, name, place);
    auto* label = rt->gameObject()->AddComponent<snip::Text>();
    label->text = text;
    label->fontSize = size;
    label->color = colour;
    label->alignment = alignment;
    // Labels let presses through, so one lying on a button does not take the click from the face
    // below it.
    label->raycastTarget = false;
    return label;
}

snip::Button* MakeButton(snip::World& world, snip::Transform* parent, const std::string& name, const UiPlace& place,
                         const std::string& label, snip::Color colour, snip::Color labelColour) {
    snip::Image* face = MakePanel(world, parent, name, place, colour, "shape:round:36");
    auto* button = face->gameObject()->AddComponent<snip::Button>();
    // The text size follows the height in `place`: a button 100 high gets size 42. It therefore
    // needs a place with a real height; a stretched one, whose size is zero or negative, would
    // give no usable text size.
    MakeLabel(world, face->transform(), "Label", UiPlace::Fill(8), label, place.size.y * 0.42f, labelColour);
    return button;
}

snip::Image* MakeBar(snip::World& world, snip::Transform* parent, const std::string& name, const UiPlace& place,
                     snip::Color track, snip::Color fill) {
    // Half the height as radius gives round ends. The fill is inset by 6 and its radius shrinks by
    // as much: a height of 40 gives 20 outside and 14 inside. The bar must be more than 12 high
    // for the fill to have any radius.
    snip::Image* back = MakePanel(world, parent, name, place, track, "shape:round:" + std::to_string(static_cast<int>(place.size.y / 2)));
    back->raycastTarget = false;
    snip::Image* bar = MakePanel(world, back->transform(), "Fill", UiPlace::Fill(6), fill,
                                 "shape:round:" + std::to_string(static_cast<int>(place.size.y / 2 - 6)));
    bar->type = snip::Image::Type::Filled;
    bar->fillMethod = snip::Image::FillMethod::Horizontal;
    // A new bar is empty; the caller moves it through the returned image.
    bar->SetFillAmount(0.0f);
    bar->raycastTarget = false;
    return bar;
}

snip::InputField* MakeInputField(snip::World& world, snip::Transform* parent, const std::string& name,
                                 const UiPlace& place, const std::string& placeholder, float fontSize) {
    snip::Image* box = MakePanel(world, parent, name, place, snip::Color::White(), "shape:round:20");
    // The text area clips a text longer than the field, which slides to keep the caret in view.
    snip::RectTransform* area = MakeRect(world, box->transform(), "Text Area", UiPlace::Fill(24));
    // The mask sits on the inner area instead of the box, so text is cut at the padding and the
    // box keeps its full face.
    area->gameObject()->AddComponent<snip::RectMask2D>();
    const snip::Color dim{palette::kInk.r, palette::kInk.g, palette::kInk.b, 0.45f};
    snip::Text* hint =
        MakeLabel(world, area, "Placeholder", UiPlace::Fill(0), placeholder, fontSize, dim, snip::TextAnchor::MiddleLeft);
    hint->fontStyle = snip::Text::FontStyle::Italic;
    hint->enableWordWrapping = false;
    snip::Text* label = MakeLabel(world, area, "Text", UiPlace::Fill(0), "", fontSize, palette::kInk, snip::TextAnchor::MiddleLeft);
    // Without this a long text would break into further lines instead of running on sideways.
    label->enableWordWrapping = false;
    // The field goes on the box, whose image takes the presses; both texts inside ignore them.
    auto* field = box->gameObject()->AddComponent<snip::InputField>();
    field->targetGraphic = box;
    field->textComponent = label;
    field->placeholder = hint;
    // Comes after the text and placeholder are connected, and sets the empty start without telling
    // listeners.
    field->SetTextWithoutNotify("");
    return field;
}

snip::RawImage* MakeRawImage(snip::World& world, snip::Transform* parent, const std::string& name, const UiPlace& place,
                             const std::string& texture) {
    snip::RectTransform* rt = MakeRect(world, parent, name, place);
    auto* raw = rt->gameObject()->AddComponent<snip::RawImage>();
    raw->texture = texture;
    raw->raycastTarget = false;
    return raw;
}

snip::Slider* MakeSlider(snip::World& world, snip::Transform* parent, const std::string& name, const UiPlace& place,
                         float minValue, float maxValue, snip::Color track, snip::Color handle) {
    const float radius = place.size.y / 2;
    snip::Image* back = MakePanel(world, parent, name, place, track, "shape:round:" + std::to_string(static_cast<int>(radius)));
    snip::RectTransform* area = MakeRect(world, back->transform(), "Handle Slide Area", UiPlace::Fill(0));
    // Replaces the plain fill with an area shorter by one track height, half of it at each end. On
    // a 400 by 40 track the handle's centre then runs from 20 to 380 and stays within the rounded
    // ends.
    area->SetShape({0, 0}, {1, 1}, {0.5f, 0.5f}, {-place.size.y, 0});
    UiPlace knob;
    // The knob is pinned to a point across and stretched upward, so its height is the track's plus
    // 0.4 of it. A track 40 high gives 56 by 56, which keeps the circle round.
    knob.anchorMin = {0, 0};
    knob.anchorMax = {0, 1};
    knob.size = {place.size.y * 1.4f, place.size.y * 0.4f};
    snip::Image* handleImage = MakePanel(world, area, "Handle", knob, handle, "shape:circle");
    auto* slider = back->gameObject()->AddComponent<snip::Slider>();
    slider->targetGraphic = handleImage;
    slider->handleRect = static_cast<snip::RectTransform*>(handleImage->transform());
    slider->minValue = minValue;
    slider->maxValue = maxValue;
    // Set after the limits so that the start value lies within them, and without raising a change
    // event.
    slider->SetValueWithoutNotify(minValue);
    return slider;
}

}  // namespace snipwell::content
