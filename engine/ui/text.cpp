/*
 * Keeps a label's parsed runs and layout up to date on demand. Each getter compares the current
 * fields with the ones its cached result was made from and redoes the work only on a difference.
 * Parsing comes first: each new parse raises a stamp, and the layout and the unwrapped width are
 * redone when their stored stamp is behind it. Link lookup, caret and preferred height all build
 * on the same cached layout.
 */
#include "engine/ui/text.h"

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace snip {

namespace {
// Decides whether a cached layout may be reused, so a setting that influences the layout must be
// compared here or changes to it go unnoticed.
bool SameSettings(const TextLayoutSettings& a, const TextLayoutSettings& b) {
    return a.rect == b.rect && a.alignment == b.alignment && a.wrap == b.wrap &&
           a.lineSpacing == b.lineSpacing && a.baseFontSize == b.baseFontSize;
}
}  // namespace

TextStyle Text::BaseStyle() const {
    TextStyle s;
    s.fontSize = fontSize;
    s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    return s;
}

const RichText& Text::Parsed() const {
    TextStyle style = BaseStyle();
    if (!hasParsed || parsedSource != text || parsedRich != richText ||
        style.fontSize != parsedStyle.fontSize || style.bold != parsedStyle.bold ||
        style.italic != parsedStyle.italic) {
        parsed = ParseRichText(text, style, richText);
        parsedSource = text;
        parsedStyle = style;
        parsedRich = richText;
        hasParsed = true;
        // The first parse makes this 1, while the stamps of the dependent caches start at 0, so
        // neither can match before it has been filled.
        ++parseStamp;
    }
    return parsed;
}

TextLayoutSettings Text::Settings() const {
    TextLayoutSettings s;
    if (RectTransform* rt = rectTransform()) s.rect = rt->rect();
    s.alignment = alignment;
    s.wrap = enableWordWrapping;
    s.lineSpacing = lineSpacing;
    s.baseFontSize = fontSize;
    return s;
}

const GlyphMetrics& Text::Metrics() const {
    const GlyphMetrics* installed = FindService<GlyphMetrics>(*this);
    return installed ? *installed : HeadlessGlyphMetrics();
}

const TextLayout& Text::Layout() const {
    // Must run before the stamp is compared below, because it may raise it.
    const RichText& rich = Parsed();
    TextLayoutSettings s = Settings();
    const GlyphMetrics& metrics = Metrics();
    if (!hasLayout || layoutParseStamp != parseStamp || !SameSettings(s, layoutSettings) ||
        layoutMetrics != &metrics) {
        layout = LayOutText(rich, s, metrics);
        layoutSettings = s;
        layoutMetrics = &metrics;
        layoutParseStamp = parseStamp;
        hasLayout = true;
    }
    return layout;
}

std::optional<TextLink> Text::FindIntersectingLink(Vector2 screenPoint) const {
    RectTransform* rt = rectTransform();
    Vector2 local;
    if (!rt || !rt->ScreenPointToLocalPoint(screenPoint, local)) return std::nullopt;
    const RichText& rich = Parsed();
    if (rich.links.empty()) return std::nullopt;
    // Boxes are as tall as their line, so a tap above a small letter still hits. `g.run` indexes
    // the runs of this same parse, as nothing changes between the two calls.
    for (const TextGlyph& g : Layout().glyphs) {
        int link = rich.runs[static_cast<size_t>(g.run)].link;
        if (link >= 0 && g.box.Contains(local)) return rich.links[static_cast<size_t>(link)];
    }
    return std::nullopt;
}

TextCaret Text::CaretAt(int index) const {
    // The qualifier is needed: inside the class the member of the same name hides the free
    // function.
    return snip::CaretAt(Layout(), index, Settings(), Metrics());
}

float Text::preferredWidth() const {
    const RichText& rich = Parsed();
    TextLayoutSettings s = Settings();
    s.wrap = false;
    // Only the line breaks matter for the unwrapped width, not where the rect is.
    s.rect = {};
    const GlyphMetrics& metrics = Metrics();
    // This width has its own cache, so asking for it does not evict the wrapped layout. With
    // wrapping off and the rect cleared, resizing the label does not invalidate it.
    if (unwrappedStamp != parseStamp || !SameSettings(s, unwrappedSettings) || unwrappedMetrics != &metrics) {
        unwrappedWidth = LayOutText(rich, s, metrics).width;
        unwrappedSettings = s;
        unwrappedMetrics = &metrics;
        unwrappedStamp = parseStamp;
    }
    return unwrappedWidth;
}

float Text::preferredHeight() const {
    return Layout().height;
}

}  // namespace snip
