#pragma once
// Where typed text goes: the field that a backend's text input serves (SDL's on the desktop, the
// page's hidden box in a browser), found the same way by each.

#include <optional>

#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"

namespace snipwell::app {

struct TextInputTarget {
    const snip::InputField* field = nullptr;
    /// The field's rect on the screen.
    snip::Rect rect;
};

/// The focused field while a shown field wants typed text; none otherwise.
inline std::optional<TextInputTarget> FindTextInputTarget(snip::World& world) {
    snip::EventSystem& events = world.GetSystem<snip::EventSystem>();
    const snip::InputField* field = events.WantsTextInput() ? events.FocusedField() : nullptr;
    const auto* rt = field ? dynamic_cast<const snip::RectTransform*>(field->transform()) : nullptr;
    if (!rt) return std::nullopt;
    return TextInputTarget{field, rt->ScreenRect()};
}

}  // namespace snipwell::app
