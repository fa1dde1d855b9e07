#pragma once
// A label: a string with rich-text tags (see rich_text.h), a base font size, colour, style and
// alignment. The parsed runs and the layout (text_layout.h, with the world's glyph metrics) are
// cached and redone when the text, the size, the rect or the metrics change, so reading them
// every frame is cheap.

#include <optional>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"

namespace snip {

class Text : public Graphic {
  public:
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

    /// The shown string, tags included.
    std::string text;
    /// Base font size in pixels.
    float fontSize = 36.0f;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Tags are interpreted (true) or shown literally (false).
    bool richText = true;
    /// Lines wrap at the rect's width.
    bool enableWordWrapping = true;
    /// Multiplies the line height.
    float lineSpacing = 1.0f;
    /// Font asset name for the desktop renderer; empty is the default font.
    std::string font;

    /// The runs and links of the current text.
    const RichText& Parsed() const;
    /// The text without its tags.
    const std::string& GetParsedText() const { return Parsed().plainText; }
    /// The layout of the current text in the current rect, in local space: what the desktop
    /// draws and what taps and layout groups measure.
    const TextLayout& Layout() const;
    /// The glyph metrics the layout uses: the world's GlyphMetrics service, else the headless ones.
    const GlyphMetrics& Metrics() const;
    /// The caret before character `index` (code points of the shown text), in local space.
    TextCaret CaretAt(int index) const;
    /// The link under `screenPoint` (its id and visible text), or none.
    std::optional<TextLink> FindIntersectingLink(Vector2 screenPoint) const;

    /// Width of the longest line without wrapping.
    float preferredWidth() const override;
    /// Height of the text wrapped at the current rect width.
    float preferredHeight() const override;

  private:
    TextStyle BaseStyle() const;
    TextLayoutSettings Settings() const;

    mutable RichText parsed;
    mutable std::string parsedSource;
    mutable TextStyle parsedStyle;
    mutable bool parsedRich = true;
    mutable bool hasParsed = false;

    mutable TextLayout layout;
    mutable TextLayoutSettings layoutSettings;
    mutable const GlyphMetrics* layoutMetrics = nullptr;
    mutable bool hasLayout = false;
    mutable uint64_t layoutParseStamp = 0;
    mutable uint64_t parseStamp = 0;
    mutable float unwrappedWidth = 0.0f;
    mutable uint64_t unwrappedStamp = 0;
    mutable TextLayoutSettings unwrappedSettings;
    mutable const GlyphMetrics* unwrappedMetrics = nullptr;
};

}  // namespace snip
