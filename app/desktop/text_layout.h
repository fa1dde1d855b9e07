#pragma once
// Lays out runs of styled text (the spans a rich-text label is parsed into) with real font
// metrics: kerning, greedy word wrap at blanks, hard breaks at '\n', a nine-way alignment in a
// rectangle, underline and strikethrough bars. Pure CPU work: the measure function serves layout
// code that has no GL context.
//
// Units are logical pixels in a y-up space; a glyph's pen position is on its baseline.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/desktop/font.h"
#include "app/desktop/rect.h"
#include "engine/math/math.h"

namespace snip::desktop {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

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

struct TextLine {
    float baseline = 0.0f;
    float left = 0.0f;
    /// Width without trailing blanks.
    float width = 0.0f;
    float height = 0.0f;
    int firstGlyph = 0;
    int glyphCount = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextBar> bars;
    std::vector<TextLine> lines;
    /// Width of the widest line and the height of all lines.
    Vector2 size{0, 0};
};

/// Decodes UTF-8 into code points; each malformed or truncated sequence becomes U+FFFD and sets
/// `malformed` when given.
std::vector<uint32_t> DecodeUtf8(const std::string& text, bool* malformed = nullptr);

class TextLayouter {
public:
    /// Keeps `fonts`, which must outlive it.
    explicit TextLayouter(const FontSet& fontSet) : fonts(&fontSet) {}

    /// Places `spans` in `rect`; an empty layout (with one warning line) when no font is loaded.
    TextLayout Layout(std::span<const TextSpan> spans, const Rect& rect, const TextBlockStyle& style) const;
    /// Size the spans take when wrapped at `wrapWidth` (no wrapping when zero or below).
    Vector2 Measure(std::span<const TextSpan> spans, float wrapWidth = 0.0f, float lineSpacing = 1.0f) const;
    /// Where a text caret before character `index` stands when Layout places the spans in `rect`
    /// (characters are code points over all spans, '\r' not counted; an index past the end is
    /// after the last): a bar from `bottom` up by the line's ascent and descent. Without text, the
    /// start of a line of `emptySize` pixels. A zero bar (with one warning line) without fonts.
    struct Caret {
        Vector2 bottom{0, 0};
        float height = 0.0f;
    };
    Caret CaretAt(std::span<const TextSpan> spans, const Rect& rect, const TextBlockStyle& style, int index,
                  float emptySize) const;
    const FontSet& Fonts() const { return *fonts; }

private:
    const FontSet* fonts;
};

}  // namespace snip::desktop
