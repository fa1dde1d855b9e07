#pragma once
// Rich text: the tags a label understands, parsed into runs of equal style, and the engine's
// deterministic text layout.
//
// Tags (names case-insensitive and right after the '<', values may be quoted, blanks around
// values are ignored):
//   <b> </b>  <i> </i>  <u> </u>  <s> </s>      bold, italic, underline, strikethrough
//   <size=N> <size=N%> <size=+N> <size=-N> </size>   absolute pixels, share of the base size, or relative
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=#RGB> <color=name> <#RRGGBB> </color>
//   <link="id"> </link>                          a tappable span; its id and visible text are kept
//   <br>                                         a line break
// Unknown tags are shown as text. A known tag with an unusable value (<color=#zz>) is shown as
// text too, with a warning. Closing tags pop the latest matching opening; a closing tag with
// nothing open is dropped. Tags left open run to the end of the text.
//
// Layout: every character (a UTF-8 code point, blanks included) advances kAdvancePerFontSize times
// its run's font size; a line is kLineHeightPerFontSize times its largest font size high (times
// the label's line spacing). Lines wrap greedily at blanks when wider than the wrap width (the
// blank at a wrap is dropped); a word wider than a whole line is broken between characters.
// Lines stack downwards from the top; the block and each line are aligned inside the rect by the
// label's alignment. The desktop renderer draws the same runs with a real font and may measure
// differently; hit tests (links) use this layout, so they never depend on a font file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/ui/rect.h"

namespace snip {

inline constexpr float kAdvancePerFontSize = 0.5f;
inline constexpr float kLineHeightPerFontSize = 1.2f;

/// A stretch of text in one style. Colour unset means the label's own colour.
struct TextRun {
    std::string text;  // UTF-8, tags removed
    float fontSize = 0.0f;
    std::optional<Color> color;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    /// Index into RichText::links, or -1 outside any link.
    int link = -1;
};

/// One link of a text: its id and the text shown for it.
struct TextLink {
    std::string id;
    std::string text;
    friend bool operator==(const TextLink&, const TextLink&) = default;
};

struct RichText {
    std::vector<TextRun> runs;
    std::vector<TextLink> links;
    /// The text without tags.
    std::string plainText;
};

/// Base style of a label, the starting point of its runs.
struct TextStyle {
    float fontSize = 36.0f;
    bool bold = false;
    bool italic = false;
};

/// Parses `source`; with `richText` false the whole source is one literal run.
RichText ParseRichText(const std::string& source, const TextStyle& base, bool richText = true);

/// Parses a colour value as tags write it: #RGB, #RGBA, #RRGGBB, #RRGGBBAA or a name (black, blue,
/// green, orange, purple, red, white, yellow, cyan, magenta, grey/gray, brown, lime, clear).
bool ParseTagColor(const std::string& value, Color& out);

/// Decodes UTF-8 into code points; a malformed byte becomes U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);

struct TextGlyph {
    uint32_t codepoint = 0;
    int run = 0;
    int line = 0;
    /// The character's cell in the label's local space (relative to its pivot): its advance wide,
    /// its line high.
    Rect box;
};

struct TextLine {
    int firstGlyph = 0;
    int glyphCount = 0;
    float width = 0.0f;
    float height = 0.0f;
    /// Top edge of the line in local space.
    float top = 0.0f;
};

struct TextLayout {
    std::vector<TextGlyph> glyphs;
    std::vector<TextLine> lines;
    /// Widest line and the stacked height of all lines.
    float width = 0.0f;
    float height = 0.0f;
};

struct TextLayoutSettings {
    /// The label's local rect.
    Rect rect;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Wrap at the rect's width (when it is above 0).
    bool wrap = true;
    float lineSpacing = 1.0f;
    /// Height of an empty line (the label's base font size).
    float baseFontSize = 36.0f;
};

/// Lays the runs out as described above.
TextLayout LayOutText(const RichText& text, const TextLayoutSettings& settings);

}  // namespace snip
