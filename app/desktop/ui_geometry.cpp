/*
 * Walks a pass in order and turns each visible rectangle or glyph into four vertices and six
 * indices. Texts are laid out first; their bars go through the rectangle path, their glyphs are
 * looked up in the atlas, and both end in Emit, which alone decides on batches. Shape, fill and
 * clip travel in the vertices, so quads that differ only in these can share a draw. Output is
 * appended, so the caller clears the geometry to begin afresh.
 */
#include "app/desktop/ui_geometry.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/log_once.h"

namespace snip::desktop {

namespace {

constexpr float kNoClip = 1e9f;

bool Finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

void SetClip(UiVertex& v, bool clipped, const Rect& clip) {
    if (clipped) {
        v.clip[0] = clip.x;
        v.clip[1] = clip.y;
        v.clip[2] = clip.Right();
        v.clip[3] = clip.Top();
    } else {
        v.clip[0] = v.clip[1] = -kNoClip;
        v.clip[2] = v.clip[3] = kNoClip;
    }
}

void SetColor(UiVertex& v, const Color& c) {
    v.color[0] = c.r;
    v.color[1] = c.g;
    v.color[2] = c.b;
    v.color[3] = c.a;
}

}  // namespace

void UiGeometry::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    quads = 0;
    glyphs = 0;
}

// A scale of zero, below zero or NaN falls back to 1, because AddText divides by it.
void UiGeometryBuilder::Build(const UiPass& pass, float pixelScale, const UiTextureLookup& lookup, UiGeometry& out) {
    for (const UiCommand& command : pass.commands) {
        if (const auto* quad = std::get_if<UiQuad>(&command)) AddQuad(*quad, lookup, out);
        else AddText(std::get<UiText>(command), pixelScale > 0.0f ? pixelScale : 1.0f, out);
    }
}

// Corners must run round the quad, since the two triangles share the diagonal from 0 to 2. The
// second quad in an output gets indices 4, 5, 6, 4, 6, 7. Only the last batch may grow; adding to
// an earlier one would change the painting order.
void UiGeometryBuilder::Emit(const UiVertex (&corners)[4], TextureId texture, bool textured, UiGeometry& out) {
    const auto base = static_cast<uint32_t>(out.vertices.size());
    out.vertices.insert(out.vertices.end(), std::begin(corners), std::end(corners));
    const int firstIndex = static_cast<int>(out.indices.size());
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) out.indices.push_back(base + i);
    // Untextured quads ignore the bound texture, so they never need a batch of their own.
    if (!out.batches.empty() && (!textured || out.batches.back().texture == texture)) {
        out.batches.back().indexCount += 6;
    } else if (!out.batches.empty() && out.batches.back().texture == TextureId{} && textured) {
        // A batch of colours alone takes on the first texture that follows it. Colour, A, colour,
        // B thus makes two batches: A with 18 indices and B with 6.
        out.batches.back().texture = texture;
        out.batches.back().indexCount += 6;
    } else {
        out.batches.push_back({textured ? texture : TextureId{}, firstIndex, 6});
    }
}

void UiGeometryBuilder::AddQuad(const UiQuad& q, const UiTextureLookup& lookup, UiGeometry& out) {
    // Tested first because NaN makes the comparisons below false and would slip past them.
    if (!Finite(q.rect) || !std::isfinite(q.rotation) || !std::isfinite(q.fillAmount)) {
        LogOnce("ui-nan", LogLevel::Warning, "Renderer: a UI rectangle with a non-finite value is not drawn");
        return;
    }
    if (q.rect.width <= 0.0f || q.rect.height <= 0.0f || q.color.a <= 0.0f) return;
    const float amount = std::clamp(q.fillAmount, 0.0f, 1.0f);
    if (q.fill != FillMethod::None && amount <= 0.0f) return;

    bool textured = static_cast<bool>(q.texture);
    bool bottomUp = false;
    if (textured) {
        // An empty lookup may not be called, and it leaves the texture unknown. Bars of text pass
        // one, having no texture.
        const UiTextureInfo info = lookup ? lookup(q.texture) : UiTextureInfo{};
        if (!info.known) {
            LogOnce("ui-tex:" + std::to_string(q.texture.value), LogLevel::Warning,
                    "Renderer: UI texture " + std::to_string(q.texture.value) + " does not exist; its colour is drawn alone");
            textured = false;
        }
        bottomUp = info.bottomUp;
    }

    // At most half the shorter side: a 100 by 40 quad asking for 30 gets 20. The early return on
    // empty sizes keeps the upper bound of the clamp above the lower.
    const float radius = std::clamp(q.cornerRadius, 0.0f, std::min(q.rect.width, q.rect.height) * 0.5f);
    const float pivotX = q.rect.x + q.pivot.x * q.rect.width;
    const float pivotY = q.rect.y + q.pivot.y * q.rect.height;
    const float angle = q.rotation * math::kDeg2Rad;
    const float c = std::cos(angle), s = std::sin(angle);
    static constexpr float kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

    UiVertex v[4]{};
    for (int i = 0; i < 4; ++i) {
        const float u = kCorners[i][0], w = kCorners[i][1];
        const float dx = q.rect.x + u * q.rect.width - pivotX;
        const float dy = q.rect.y + w * q.rect.height - pivotY;
        // Counter-clockwise rotation about the pivot, in a y-up space: at 90 degrees an offset of
        // (10, 0) becomes (0, 10).
        v[i].position[0] = pivotX + c * dx - s * dy;
        v[i].position[1] = pivotY + s * dx + c * dy;
        const float tu = q.uv.x + u * q.uv.width;
        const float tv = q.uv.y + w * q.uv.height;
        v[i].uv[0] = tu;
        // Pictures are stored top row first, so a bottom-up v turns over for them.
        v[i].uv[1] = bottomUp ? tv : 1.0f - tv;
        SetColor(v[i], q.color);
        // Local coordinates and half sizes describe the quad before rotation, whereas the clip
        // rect below stays fixed in pass space and does not turn with it.
        v[i].local[0] = u;
        v[i].local[1] = w;
        v[i].shape[0] = q.rect.width * 0.5f;
        v[i].shape[1] = q.rect.height * 0.5f;
        v[i].shape[2] = radius;
        v[i].shape[3] = textured ? 1.0f : 0.0f;
        v[i].fill[0] = static_cast<float>(q.fill);
        v[i].fill[1] = amount;
        v[i].fill[2] = static_cast<float>(std::clamp(q.fillOrigin, 0, 3));
        v[i].fill[3] = q.fillClockwise ? 1.0f : 0.0f;
        SetClip(v[i], q.clipped, q.clip);
    }
    Emit(v, q.texture, textured, out);
    ++out.quads;
}

void UiGeometryBuilder::AddText(const UiText& t, float pixelScale, UiGeometry& out) {
    if (!Finite(t.rect)) {
        LogOnce("ui-text-nan", LogLevel::Warning, "Renderer: a text with a non-finite rect is not drawn");
        return;
    }
    const TextLayout layout = layouter->Layout(t.spans, t.rect, t.style);
    // Bars are added before the glyphs and so lie beneath them.
    for (const TextBar& bar : layout.bars) {
        UiQuad q;
        q.rect = bar.rect;
        q.color = bar.color;
        q.clipped = t.clipped;
        q.clip = t.clip;
        AddQuad(q, {}, out);
    }
    const float atlasSize = static_cast<float>(atlas->Size());
    for (const PlacedGlyph& g : layout.glyphs) {
        if (g.color.a <= 0.0f) continue;
        const float pixelSize = g.size * pixelScale;
        const GlyphAtlas::Glyph* entry = atlas->Get(layouter->Fonts(), g.face, g.codepoint, pixelSize);
        // A glyph without an image is left out; its neighbours keep their places, as the pens come
        // from the layout.
        if (!entry || entry->Empty()) continue;
        // Pens land on whole target pixels so glyphs baked at their exact size stay sharp.
        const float penX = std::round(g.pen.x * pixelScale);
        const float penY = std::round(g.pen.y * pixelScale);
        // Rescales a glyph baked at another size: wanted 48, baked 24 gives 2. With a pixelScale
        // of 2, a pen at 10.3 rounds from 20.6 to 21, and with xoff 1 and r 1 the left edge is 22
        // / 2 = 11.
        const float r = pixelSize / entry->bakedSize;
        const float left = (penX + static_cast<float>(entry->xoff) * r) / pixelScale;
        const float top = (penY - static_cast<float>(entry->yoff) * r) / pixelScale;
        const float right = left + static_cast<float>(entry->width) * r / pixelScale;
        const float bottom = top - static_cast<float>(entry->height) * r / pixelScale;
        const float s0 = static_cast<float>(entry->x) / atlasSize, s1 = static_cast<float>(entry->x + entry->width) / atlasSize;
        const float t0 = static_cast<float>(entry->y) / atlasSize, t1 = static_cast<float>(entry->y + entry->height) / atlasSize;
        const float corners[4][4] = {{left, bottom, s0, t1}, {right, bottom, s1, t1}, {right, top, s1, t0}, {left, top, s0, t0}};
        UiVertex v[4]{};
        for (int i = 0; i < 4; ++i) {
            v[i].position[0] = corners[i][0];
            v[i].position[1] = corners[i][1];
            v[i].uv[0] = corners[i][2];
            v[i].uv[1] = corners[i][3];
            SetColor(v[i], g.color);
            v[i].shape[3] = 2.0f;
            SetClip(v[i], t.clipped, t.clip);
        }
        Emit(v, kGlyphAtlasTexture, true, out);
        ++out.glyphs;
    }
}

}  // namespace snip::desktop
