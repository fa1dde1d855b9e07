#pragma once
// Runs of styled text (the spans a rich-text label is parsed into) placed for drawing: the
// engine's one text layout (engine/ui/text_layout.h) asked with the metrics of the desktop's
// fonts, turned into glyphs to draw and underline and strikethrough bars. Pure CPU work: it
// measures without a GL context, and FontSetMetrics is what the desktop player installs in the
// world, so the game's labels measure with the same fonts.
//
// Units are logical pixels in a y-up space; a glyph's pen position is on its baseline.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/desktop/font.h"
#include "app/desktop/rect.h"
#include "engine/math/math.h"
#include "engine/ui/glyph_metrics.h"
#include "engine/ui/text_layout.h"

namespace snip::desktop {

using TextAnchor = snip::TextAnchor;

/// A stretch of text in one style. `text` is UTF-8; malformed bytes show as U+FFFD.
struct TextSpan {
    std::string text;
    /// Em size in logical pixels; spans of zero or negative size are skipped.
    float size = 36.0f;
    Color color = Color::White();
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
};

struct TextBlockStyle {
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Wrap lines at the rectangle's width (a word wider than a line is broken between letters).
    bool wrap = true;
    /// Multiplies each line's height.
    float lineSpacing = 1.0f;
};

/// One glyph ready to draw.
struct PlacedGlyph {
    uint32_t codepoint = 0;
    FontStyle face = FontStyle::Regular;
    float size = 0.0f;
    /// Pen position on the baseline.
    Vector2 pen{0, 0};
    Color color;
    /// Index of the span it came from.
    int span = 0;
};

/// An underline or strikethrough bar.
struct TextBar {
    Rect rect;
    Color color;
};

/// A line as the engine lays it out; its firstGlyph and glyphCount name its drawn glyphs (blanks
/// are not drawn).
using TextLine = snip::TextLine;

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextBar> bars;
    std::vector<TextLine> lines;
    /// Width of the widest line and the height of all lines.
    Vector2 size{0, 0};
};

/// The metrics of a font set, as the engine's text layout asks them. Keeps `fonts`, which must
/// outlive it; a face the set lacks measures as nothing.
class FontSetMetrics final : public snip::GlyphMetrics {
public:
    explicit FontSetMetrics(const FontSet& fontSet) : fonts(&fontSet) {}
    float Advance(uint32_t codepoint, snip::FontFace face, float size) const override;
    float Kerning(uint32_t left, uint32_t right, snip::FontFace face, float size) const override;
    snip::FaceMetrics Vertical(snip::FontFace face, float size) const override;

private:
    const FontSet* fonts;
};

class TextLayouter {
public:
    /// Keeps `fonts`, which must outlive it.
    explicit TextLayouter(const FontSet& fontSet) : fonts(&fontSet), metrics(fontSet) {}

    /// Places `spans` in `rect`; an empty layout (with one warning line) when no font is loaded.
    TextLayout Layout(std::span<const TextSpan> spans, const Rect& rect, const TextBlockStyle& style) const;
    /// Size the spans take when wrapped at `wrapWidth` (no wrapping when zero or below).
    Vector2 Measure(std::span<const TextSpan> spans, float wrapWidth = 0.0f, float lineSpacing = 1.0f) const;
    const FontSet& Fonts() const { return *fonts; }
    /// The fonts' metrics, for the engine's labels.
    const snip::GlyphMetrics& Metrics() const { return metrics; }

private:
    const FontSet* fonts;
    FontSetMetrics metrics;
};

}  // namespace snip::desktop
