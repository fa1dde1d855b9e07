#pragma once
// Rich text: the tags a label understands, parsed into runs of equal style (text_layout.h places
// them).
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

#include <optional>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace snip {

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

}  // namespace snip
