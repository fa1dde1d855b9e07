#pragma once
// TrueType fonts through stb_truetype: metrics and advances for layout, and glyph coverage
// bitmaps for the atlas. Sizes are em sizes in pixels (a 36-pixel font is 36 pixels per em).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/glyph_metrics.h"

namespace snip::desktop {

/// Vertical metrics at one size, in pixels; descent is negative (below the baseline).
using FontMetrics = snip::FaceMetrics;

/// Coverage of one glyph: 8-bit alpha, rows top first. (xoff, yoff) place its top-left corner
/// relative to the pen on the baseline, y down.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int xoff = 0;
    int yoff = 0;
    std::vector<uint8_t> alpha;
};

class Font {
public:
    /// Reads a .ttf file; null with a warning line when it is missing or not a font.
    static std::unique_ptr<Font> LoadFile(const std::string& path);
    /// Takes the bytes of a font file; null with a warning line when they are not a font.
    static std::unique_ptr<Font> FromBytes(std::vector<uint8_t> bytes, const std::string& name);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    FontMetrics Metrics(float size) const;
    /// Horizontal advance of a code point (a missing one measures as the font's fallback glyph).
    float Advance(uint32_t codepoint, float size) const;
    /// Kerning adjustment between two neighbours, usually zero or negative.
    float Kerning(uint32_t left, uint32_t right, float size) const;
    bool HasGlyph(uint32_t codepoint) const;
    /// Rasterises a glyph at a pixel size; an empty bitmap for blanks.
    GlyphBitmap Rasterize(uint32_t codepoint, float pixelSize) const;
    const std::string& Name() const { return name; }

private:
    struct Impl;
    Font(std::unique_ptr<Impl> impl, std::string name);
    int GlyphIndex(uint32_t codepoint) const;

    std::unique_ptr<Impl> impl;
    std::string name;
};

/// The four faces, as the engine's layout names them.
using FontStyle = snip::FontFace;

/// The four faces of one family; a missing face falls back to the nearest present one.
class FontSet {
public:
    /// DejaVu Sans: each face from `folder` (the game's own copy) where it is there, else the
    /// installed face fontconfig finds; an empty set with one warning when there is none at all.
    static FontSet FindDejaVuSans(const std::string& folder = "");
    /// Sets one face; the regular face is the last fallback.
    void Set(FontStyle style, std::shared_ptr<const Font> font);
    /// The face for a style, or null when the set has no face at all.
    const Font* Get(FontStyle style) const;
    bool Empty() const;
    static FontStyle StyleOf(bool bold, bool italic) { return snip::FaceOf(bold, italic); }

private:
    std::array<std::shared_ptr<const Font>, 4> faces;
};

}  // namespace snip::desktop
