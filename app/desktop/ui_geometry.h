#pragma once
// Turns a 2D pass into vertices and texture batches: one quad per rectangle or glyph, with the
// shape (rounded corners), fill and clip parameters the UI shader evaluates per pixel. CPU work
// only; the renderer uploads the result and issues one draw per batch.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/desktop/draw_list.h"
#include "app/desktop/glyph_atlas.h"
#include "app/desktop/text_layout.h"

namespace snip::desktop {

struct UiVertex {
    float position[2];
    float uv[2];
    float color[4];
    float local[2];
    /// Half width, half height, corner radius, mode (0 colour, 1 texture, 2 glyph coverage).
    float shape[4];
    /// Method, amount, origin, clockwise (see FillMethod; None is 0).
    float fill[4];
    /// Left, bottom, right, top of the clip rect.
    float clip[4];
};

/// The texture id batches of glyphs use: the renderer binds its glyph atlas for it.
inline constexpr TextureId kGlyphAtlasTexture{0xFFFFFFFFu};

/// Consecutive quads that share a texture (colour-only quads join any batch).
struct UiBatch {
    TextureId texture;
    int firstIndex = 0;
    int indexCount = 0;
};

struct UiGeometry {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;
    int quads = 0;
    int glyphs = 0;
    void Clear();
};

/// What the builder needs to know of a texture: whether it exists and whether its rows are
/// stored bottom first (render targets) rather than top first (pictures).
struct UiTextureInfo {
    bool known = false;
    bool bottomUp = false;
};
using UiTextureLookup = std::function<UiTextureInfo(TextureId)>;

class UiGeometryBuilder {
public:
    UiGeometryBuilder(const TextLayouter& textLayouter, GlyphAtlas& glyphAtlas) : layouter(&textLayouter), atlas(&glyphAtlas) {}

    /// Appends the pass's commands to `out` in painter's order. `pixelScale` is target pixels per
    /// pass unit: glyphs are rasterised at their size times it and their pens snapped to pixels.
    void Build(const UiPass& pass, float pixelScale, const UiTextureLookup& lookup, UiGeometry& out);

private:
    void AddQuad(const UiQuad& quad, const UiTextureLookup& lookup, UiGeometry& out);
    void AddText(const UiText& text, float pixelScale, UiGeometry& out);
    void Emit(const UiVertex (&corners)[4], TextureId texture, bool textured, UiGeometry& out);

    const TextLayouter* layouter;
    GlyphAtlas* atlas;
};

}  // namespace snip::desktop
