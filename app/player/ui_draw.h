#pragma once
// Turns the shown UI canvases into the desktop renderer's 2D commands: images with their colour,
// sprite, fill and rotation; raw images showing camera pictures; texts as styled spans; the
// blinking caret of the focused text field over its label. The logical screen is the pass's
// space, so what the event system hits is what is drawn.

#include <optional>
#include <string>
#include <unordered_map>

#include "app/desktop/draw_list.h"
#include "app/desktop/gl_renderer.h"
#include "app/player/scene_draw.h"
#include "engine/core/world.h"

namespace snip {
class InputField;
class Text;
}

namespace snipwell::player {

class UiDraw {
public:
    UiDraw(snip::desktop::GlRenderer& renderer, SceneDraw& scene) : gl(&renderer), sceneDraw(&scene) {}

    /// Appends one screen pass with every shown graphic of `world`, back to front.
    void AddCanvases(snip::World& world, snip::desktop::DrawList& list);

private:
    /// Slides the focused field's label so its caret (where the label's own layout puts it) is
    /// inside the label's rect, and gives the caret's bar while it is lit.
    std::optional<snip::desktop::UiQuad> PlaceCaret(const snip::InputField& field, const snip::Text& text,
                                                    snip::Color colour, snip::desktop::UiText& label);
    /// The texture of a sprite's picture file (loaded once); none when it has no file.
    snip::desktop::TextureId SpriteTexture(const std::string& file);

    snip::desktop::GlRenderer* gl;
    SceneDraw* sceneDraw;
    std::unordered_map<std::string, snip::desktop::TextureId> files;
};

/// Corner radius a sprite asks for by its texture key ("shape:round:R", "shape:circle"), or 0.
float CornerRadiusOf(const std::string& textureKey, float width, float height);

}  // namespace snipwell::player
