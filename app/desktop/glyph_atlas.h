#pragma once
// One 8-bit coverage texture holding every glyph drawn so far, rasterised on first use at a
// bucketed pixel size (exact up to 32 px, coarser above), so text stays crisp at the size it is
// shown at without baking every size up front. CPU side only; the renderer uploads the rows
// that changed.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/desktop/font.h"

namespace snip::desktop {

class GlyphAtlas {
public:
    /// Where a glyph sits in the atlas, at bakedSize pixels per em.
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;
        /// Top-left corner relative to the pen on the baseline, y down, in baked pixels.
        int xoff = 0, yoff = 0;
        float bakedSize = 0.0f;
        bool Empty() const { return width == 0 || height == 0; }
    };

    /// A square atlas of `size` pixels (clamped to 64..8192).
    explicit GlyphAtlas(int size = 2048);

    /// The glyph for a code point drawn at `pixelSize`, rasterised now if new; null when the
    /// face is missing or the atlas has no room left (Full() then reads true until Reset).
    const Glyph* Get(const FontSet& fonts, FontStyle face, uint32_t codepoint, float pixelSize);
    /// The size glyphs for `pixelSize` are baked at (never below it, except past 256 px).
    static float BucketSize(float pixelSize);

    int Size() const { return size; }
    /// Coverage bytes, rows top first, Size() x Size().
    const std::vector<uint8_t>& Pixels() const { return pixels; }
    /// Rows [dirtyTop, dirtyBottom) changed since MarkClean; empty when equal.
    int DirtyTop() const { return dirtyTop; }
    int DirtyBottom() const { return dirtyBottom; }
    void MarkClean();
    bool Full() const { return full; }
    /// Forgets every glyph and clears the pixels (the whole texture is dirty afterwards).
    void Reset();
    int GlyphCount() const { return static_cast<int>(glyphs.size()); }

private:
    int size;
    std::vector<uint8_t> pixels;
    std::unordered_map<uint64_t, Glyph> glyphs;
    int cursorX = 1, cursorY = 1, rowHeight = 0;
    int dirtyTop = 0, dirtyBottom = 0;
    bool full = false;
};

}  // namespace snip::desktop
