/*
 * Turns styled spans into glyphs to draw, decoration bars and block sizes, leaving line breaking
 * and placement to the engine's LayOutText. Measure and Layout both go through LayOut, so the same
 * spans, width and spacing give the same size whether measured or drawn. Layout then drops the
 * blanks, renumbers each line's glyph range and has AddBars add the bars. Run indices coming back
 * from the engine are used directly as span indices, which ties the two lists together throughout.
 */
#include "app/desktop/text_layout.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/log_once.h"

namespace snip::desktop {

float FontSetMetrics::Advance(uint32_t codepoint, snip::FontFace face, float size) const {
    const Font* font = fonts->Get(face);
    return font ? font->Advance(codepoint, size) : 0.0f;
}

float FontSetMetrics::Kerning(uint32_t left, uint32_t right, snip::FontFace face, float size) const {
    const Font* font = fonts->Get(face);
    return font ? font->Kerning(left, right, size) : 0.0f;
}

snip::FaceMetrics FontSetMetrics::Vertical(snip::FontFace face, float size) const {
    const Font* font = fonts->Get(face);
    if (!font) return {};
    return font->Metrics(size);
}

namespace {

bool FontsReady(const FontSet& fonts) {
    if (fonts.Empty()) {
        LogOnce("text-no-font", LogLevel::Warning, "Text: no font is loaded; text is neither measured nor drawn");
        return false;
    }
    return true;
}

// The spans as the engine's runs; a span of no size is skipped there, and said once here.
snip::RichText RunsOf(std::span<const TextSpan> spans) {
    snip::RichText rich;
    rich.runs.reserve(spans.size());
    for (const TextSpan& span : spans) {
        // Written as a negated comparison so that NaN, which fails every comparison, is caught
        // too; isfinite adds infinity.
        if ((!(span.size > 0.0f) || !std::isfinite(span.size)) && !span.text.empty())
            LogOnce("text-size", LogLevel::Warning, "Text: a span of size " + std::to_string(span.size) + " is skipped");
        snip::TextRun run;
        run.text = span.text;
        run.fontSize = span.size;
        run.bold = span.bold;
        run.italic = span.italic;
        run.underline = span.underline;
        run.strikethrough = span.strikethrough;
        // Pushed even for a span just reported as skipped: run i must stay span i, because colours
        // and decorations are looked up later by a glyph's run.
        rich.runs.push_back(std::move(run));
    }
    return rich;
}

snip::TextLayout LayOut(const snip::GlyphMetrics& metrics, std::span<const TextSpan> spans, const Rect& rect,
                        const TextBlockStyle& style) {
    snip::TextLayoutSettings settings;
    settings.rect = {rect.x, rect.y, rect.width, rect.height};
    settings.alignment = style.alignment;
    settings.wrap = style.wrap;
    settings.lineSpacing = style.lineSpacing;
    snip::TextLayout laid = snip::LayOutText(RunsOf(spans), settings, metrics);
    if (laid.malformed) {
        // The key holds the whole text, so each distinct malformed text is reported once, not just
        // the first one met.
        std::string key = "utf8:";
        for (const TextSpan& span : spans) key += span.text;
        LogOnce(key, LogLevel::Warning, "Text: malformed UTF-8 shown as U+FFFD");
    }
    return laid;
}

// The underline and strikethrough bars of one line: one per stretch of a decorated span, up to
// the line's end (blanks hanging past it are not underlined).
void AddBars(const snip::TextLayout& laid, const snip::TextLine& line, std::span<const TextSpan> spans,
             std::vector<TextBar>& bars) {
    const float lineEnd = line.left + line.width;
    int barSpan = -1;
    float barStart = 0.0f, barEnd = 0.0f;
    auto close = [&]() {
        // Nothing is open before the first glyph, and a stretch lying wholly past the line's end
        // has barEnd cut back to barStart or less.
        if (barSpan < 0 || barEnd <= barStart) return;
        const TextSpan& s = spans[static_cast<size_t>(barSpan)];
        // At size 36 a bar is 2.16 thick, its centre 4.32 below the baseline for an underline and
        // 10.08 above for a strikethrough; at size 10 the 0.6 is raised to 1.
        const float thick = std::max(1.0f, s.size * 0.06f);
        if (s.underline)
            bars.push_back({{barStart, line.baseline - s.size * 0.12f - thick * 0.5f, barEnd - barStart, thick}, s.color});
        if (s.strikethrough)
            bars.push_back({{barStart, line.baseline + s.size * 0.28f - thick * 0.5f, barEnd - barStart, thick}, s.color});
    };
    for (int i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
        const snip::TextGlyph& g = laid.glyphs[static_cast<size_t>(i)];
        // Blanks are still in these glyphs, so a bar runs unbroken across the spaces between words
        // of one span.
        if (g.run != barSpan) {
            close();
            barSpan = g.run;
            barStart = g.box.x;
        }
        barEnd = std::min(g.box.x + g.box.width, lineEnd);
    }
    close();
}

}  // namespace

Vector2 TextLayouter::Measure(std::span<const TextSpan> spans, float wrapWidth, float lineSpacing) const {
    if (!FontsReady(*fonts)) return {0, 0};
    TextBlockStyle style;
    style.wrap = wrapWidth > 0.0f;
    style.lineSpacing = lineSpacing;
    const snip::TextLayout laid = LayOut(metrics, spans, {0, 0, std::max(wrapWidth, 0.0f), 0}, style);
    return {laid.width, laid.height};
}

TextLayout TextLayouter::Layout(std::span<const TextSpan> spans, const Rect& rect, const TextBlockStyle& style) const {
    TextLayout out;
    if (!FontsReady(*fonts)) return out;
    const snip::TextLayout laid = LayOut(metrics, spans, rect, style);
    out.size = {laid.width, laid.height};
    out.lines.reserve(laid.lines.size());
    for (const snip::TextLine& line : laid.lines) {
        TextLine drawn = line;
        // The engine's indices count blanks, the output's do not: if the first line is "ab cd",
        // its five glyphs become four and the next line starts at 4.
        drawn.firstGlyph = static_cast<int>(out.glyphs.size());
        for (int i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
            const snip::TextGlyph& g = laid.glyphs[static_cast<size_t>(i)];
            // Blanks take room but draw nothing.
            if (g.blank) continue;
            out.glyphs.push_back({g.codepoint, g.face, g.size, {g.box.x, line.baseline},
                                  spans[static_cast<size_t>(g.run)].color, g.run});
        }
        drawn.glyphCount = static_cast<int>(out.glyphs.size()) - drawn.firstGlyph;
        out.lines.push_back(drawn);
        // Takes the engine's line, not the renumbered copy, since AddBars indexes the glyph list
        // that still has its blanks.
        AddBars(laid, line, spans, out.bars);
    }
    return out;
}

}  // namespace snip::desktop
