#pragma once
// The one text layout of the tree: rich-text runs placed in a label's rect with a font's glyph
// metrics (glyph_metrics.h). Labels measure with it (their preferred size, link taps, the
// caret), and the desktop draws its result, so what is tapped is where it is drawn.
//
// Every code point is a character ('\r' is dropped, a tab is a blank). A line breaks at '\n';
// with wrapping on, a line that would pass the wrap width breaks at its last blank (blanks hang
// past the edge, and those at a wrap are dropped), and a word wider than a whole line breaks
// between characters. Neighbours of one face and size kern. A line is as high as its tallest
// face (ascent - descent + gap) times the line spacing; an empty line is as high as its break.
// Lines stack downwards from the block's top, its baseline its ascent below the top; the block
// and each line (measured without the blanks hanging at its end) are aligned in the rect.

#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/ui/glyph_metrics.h"
#include "engine/ui/rect.h"
#include "engine/ui/rich_text.h"

namespace snip {

struct TextGlyph {
    /// The character (a tab reads as a blank).
    uint32_t codepoint = 0;
    int run = 0;
    int line = 0;
    FontFace face = FontFace::Regular;
    float size = 0.0f;
    /// A blank: it takes room but draws nothing.
    bool blank = false;
    /// The character's cell in the label's local space (relative to its pivot): from its pen,
    /// its advance wide, its line high.
    Rect box;
};

struct TextLine {
    int firstGlyph = 0;
    /// The line's characters, blanks included; a line's break is not one of them.
    int glyphCount = 0;
    /// Index of the line's first character among all the text's characters (breaks included).
    int firstChar = 0;
    /// Width without the blanks hanging at its end.
    float width = 0.0f;
    float height = 0.0f;
    /// Top edge, left edge and baseline in local space.
    float top = 0.0f;
    float left = 0.0f;
    float baseline = 0.0f;
    /// The tallest ascent and the deepest descent (negative) on the line.
    float ascent = 0.0f;
    float descent = 0.0f;
};

struct TextLayout {
    std::vector<TextGlyph> glyphs;
    std::vector<TextLine> lines;
    /// Widest line and the stacked height of all lines.
    float width = 0.0f;
    float height = 0.0f;
    /// The text's characters, breaks included.
    int charCount = 0;
    /// Some run held malformed UTF-8 (shown as U+FFFD).
    bool malformed = false;
};

struct TextLayoutSettings {
    /// The label's local rect.
    Rect rect;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Wrap at the rect's width (when it is above 0).
    bool wrap = true;
    /// Multiplies each line's height; 0 or less counts as 1.
    float lineSpacing = 1.0f;
    /// The size of a line without text (the label's base font size), for the caret.
    float baseFontSize = 36.0f;
};

/// Lays the runs out as described above. Runs of no size (0, negative, not finite) are skipped.
TextLayout LayOutText(const RichText& text, const TextLayoutSettings& settings,
                      const GlyphMetrics& metrics = HeadlessGlyphMetrics());

/// A text caret: a bar from `bottom` up `height` pixels.
struct TextCaret {
    Vector2 bottom{0, 0};
    float height = 0.0f;
};

/// Where the caret before character `index` of `layout` stands (an index past the end is after
/// the last; characters count as in TextLine::firstChar): at that glyph's pen, or after the
/// line's last character, as tall as the line's ascent and descent. Without text, where the
/// first character would start on a line of `settings.baseFontSize` pixels.
TextCaret CaretAt(const TextLayout& layout, int index, const TextLayoutSettings& settings,
                  const GlyphMetrics& metrics = HeadlessGlyphMetrics());

}  // namespace snip
