/*
 * Packs glyph bitmaps left to right into rows of one square byte image and finds them again by
 * face, bucketed size and code point. Get answers from the map, or rasterises, places and copies
 * the bitmap and widens a single span of dirty rows, which stays until MarkClean empties it. Reset
 * clears the full flag and drops the map, so pointers from Get do not outlive it.
 */
#include "app/desktop/glyph_atlas.h"

#include <algorithm>
#include <cmath>

namespace snip::desktop {

namespace {
constexpr int kPad = 1;
}

GlyphAtlas::GlyphAtlas(int s) : size(std::clamp(s, 64, 8192)) {
    pixels.assign(static_cast<size_t>(size) * size, 0);
    dirtyTop = 0;
    dirtyBottom = size;
}

float GlyphAtlas::BucketSize(float pixelSize) {
    // The negated test also catches NaN.
    if (!(pixelSize > 0.0f)) return 1.0f;
    // The slack absorbs float error: 32.0005 stays in bucket 32 instead of rounding up to 33 and
    // landing in 36.
    const float px = std::ceil(pixelSize - 1e-3f);
    if (px <= 32.0f) return std::max(px, 1.0f);
    if (px <= 64.0f) return std::ceil(px / 4.0f) * 4.0f;
    if (px <= 128.0f) return std::ceil(px / 8.0f) * 8.0f;
    if (px <= 256.0f) return std::ceil(px / 16.0f) * 16.0f;
    return 256.0f;
}

void GlyphAtlas::MarkClean() { dirtyTop = dirtyBottom = 0; }

void GlyphAtlas::Reset() {
    glyphs.clear();
    std::fill(pixels.begin(), pixels.end(), 0);
    cursorX = cursorY = kPad;
    rowHeight = 0;
    full = false;
    dirtyTop = 0;
    dirtyBottom = size;
}

const GlyphAtlas::Glyph* GlyphAtlas::Get(const FontSet& fonts, FontStyle face, uint32_t codepoint, float pixelSize) {
    const float bucket = BucketSize(pixelSize);
    // Buckets are whole numbers up to 256, so the cast loses nothing and the size stays clear of
    // the two face bits.
    const uint64_t key = (static_cast<uint64_t>(face) << 62) | (static_cast<uint64_t>(bucket) << 32) | codepoint;
    auto it = glyphs.find(key);
    if (it != glyphs.end()) return &it->second;
    const Font* font = fonts.Get(face);
    if (!font) return nullptr;

    GlyphBitmap bitmap = font->Rasterize(codepoint, bucket);
    Glyph g;
    g.bakedSize = bucket;
    g.xoff = bitmap.xoff;
    g.yoff = bitmap.yoff;
    if (bitmap.width > 0 && bitmap.height > 0) {
        // Too big even for an empty atlas, so full stays unset: a Reset would not help.
        if (bitmap.width + 2 * kPad > size || bitmap.height + 2 * kPad > size) return nullptr;
        if (cursorX + bitmap.width + kPad > size) {
            cursorX = kPad;
            cursorY += rowHeight + kPad;
            rowHeight = 0;
        }
        if (cursorY + bitmap.height + kPad > size) {
            full = true;
            return nullptr;
        }
        g.x = cursorX;
        g.y = cursorY;
        g.width = bitmap.width;
        g.height = bitmap.height;
        for (int row = 0; row < bitmap.height; ++row) {
            std::copy_n(bitmap.alpha.begin() + static_cast<std::ptrdiff_t>(row) * bitmap.width, bitmap.width,
                        pixels.begin() + static_cast<std::ptrdiff_t>(g.y + row) * size + g.x);
        }
        cursorX += bitmap.width + kPad;
        rowHeight = std::max(rowHeight, bitmap.height);
        // Equal bounds mean an empty span; merging with its zeros would stretch the span up to row
        // 0.
        if (dirtyTop == dirtyBottom) {
            dirtyTop = g.y;
            dirtyBottom = g.y + g.height;
        } else {
            dirtyTop = std::min(dirtyTop, g.y);
            dirtyBottom = std::max(dirtyBottom, g.y + g.height);
        }
    }
    // Map elements keep their address when the table grows, so earlier pointers survive later
    // inserts.
    return &glyphs.emplace(key, g).first->second;
}

}  // namespace snip::desktop
