/*
 * Places styled text in a rect. The runs are flattened into one list of items, one per kept
 * character, and that list is cut into index ranges, one per line. Lines are then measured, and
 * only when the height of the whole block is known are they placed from the top down, with y
 * growing upwards. Characters at which a line breaks count as characters but get no glyph, so
 * character and glyph indices drift apart; the caret lookup relies on each line storing both.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/utf8.h"

namespace snip {

const GlyphMetrics& HeadlessGlyphMetrics() {
    // One object for the whole process, so callers may keep the reference and compare its address,
    // as the label's layout cache does.
    static const FixedGlyphMetrics metrics;
    return metrics;
}

namespace {

struct Item {
    uint32_t cp = 0;
    int run = 0;
    FontFace face = FontFace::Regular;
    float size = 0.0f;
    float advance = 0.0f;
    /// Kerning with the item before, applied unless this item starts a line.
    float kern = 0.0f;
    bool blank = false;
    bool newline = false;
};

struct LineRange {
    int begin = 0;
    int end = 0;
};

// Flattens the runs into items. Carriage returns and runs without a usable size are left out, and
// so are not counted as characters; one badly encoded run marks the whole text as malformed.
std::vector<Item> MakeItems(const RichText& text, const GlyphMetrics& metrics, bool& malformed) {
    std::vector<Item> items;
    for (size_t r = 0; r < text.runs.size(); ++r) {
        const TextRun& run = text.runs[r];
        // Written as a negated comparison so that NaN is refused as well.
        if (!(run.fontSize > 0.0f) || !std::isfinite(run.fontSize)) continue;
        bool bad = false;
        const std::vector<uint32_t> cps = DecodeUtf8(run.text, &bad);
        malformed = malformed || bad;
        const FontFace face = FaceOf(run.bold, run.italic);
        for (uint32_t cp : cps) {
            if (cp == '\r') continue;
            Item it;
            it.cp = cp == '\t' ? ' ' : cp;
            // The index in `text.runs`, not a count of the runs kept, so a glyph can be traced
            // back to its style and link.
            it.run = static_cast<int>(r);
            it.face = face;
            it.size = run.fontSize;
            it.newline = cp == '\n';
            it.blank = it.cp == ' ' || it.cp == 0x3000;
            it.advance = it.newline ? 0.0f : metrics.Advance(it.cp, face, run.fontSize);
            if (!items.empty()) {
                const Item& before = items.back();
                // Pairs are kerned across a run border too, as long as face and size agree; a mere
                // change of colour does not alter the spacing.
                if (!before.newline && before.face == face && before.size == it.size)
                    it.kern = metrics.Kerning(before.cp, it.cp, face, it.size);
            }
            items.push_back(it);
        }
    }
    return items;
}

// Cuts the items greedily into lines [begin, end). A newline, or the blank chosen as a break,
// belongs to no line.
std::vector<LineRange> BreakLines(const std::vector<Item>& items, bool wrap, float maxWidth) {
    std::vector<LineRange> lines;
    const int n = static_cast<int>(items.size());
    int start = 0;
    // `start` may equal n: after a final newline one more, empty line is made, so "a\n" gives
    // [0,1) and [2,2). Setting `next` to n + 1 is what ends the loop.
    while (start <= n) {
        float width = 0.0f;
        int lastBreak = -1;
        int end = -1, next = -1;
        bool wrapped = false;
        for (int i = start; i < n; ++i) {
            const Item& it = items[static_cast<size_t>(i)];
            if (it.newline) {
                end = i;
                next = i + 1;
                break;
            }
            const float adv = it.advance + (i > start ? it.kern : 0.0f);
            // Blanks never push a line over: they hang past the edge and are where lines may break.
            if (it.blank) {
                lastBreak = i;
                width += adv;
                continue;
            }
            // Requiring i > start leaves at least one item on each line, so the loop advances even
            // when a single character is wider than the rect. The small tolerance keeps rounding
            // from wrapping text that just fits.
            if (wrap && i > start && width + adv > maxWidth + 1e-3f) {
                if (lastBreak >= start) {
                    end = lastBreak;
                    next = lastBreak + 1;
                } else {
                    // No blank on this line: the word is split before the item that does not fit,
                    // and that item opens the next line.
                    end = i;
                    next = i;
                }
                wrapped = true;
                break;
            }
            width += adv;
        }
        if (end < 0) {
            end = n;
            next = n + 1;
        }
        lines.push_back({start, end});
        start = next;
        if (wrapped)
            while (start < n && items[static_cast<size_t>(start)].blank) ++start;
    }
    return lines;
}

FaceMetrics MetricsOf(const std::vector<Item>& items, const LineRange& line, const GlyphMetrics& metrics) {
    FaceMetrics m;
    bool any = false;
    auto take = [&](const Item& it) {
        const FaceMetrics fm = metrics.Vertical(it.face, it.size);
        // The first item replaces the defaults instead of being merged with them, so they cannot
        // influence the result.
        if (!any) {
            m = fm;
            any = true;
            return;
        }
        m.ascent = std::max(m.ascent, fm.ascent);
        // Descent lies below the baseline as a negative number, so the deepest one is the minimum.
        m.descent = std::min(m.descent, fm.descent);
        m.lineGap = std::max(m.lineGap, fm.lineGap);
    };
    for (int i = line.begin; i < line.end; ++i) take(items[static_cast<size_t>(i)]);
    // An empty line is as tall as the text around it: its break, or the last item before it.
    if (!any && !items.empty())
        take(items[static_cast<size_t>(std::min<int>(line.end, static_cast<int>(items.size()) - 1))]);
    return m;
}

// Width of a line without the blanks that hang at its end.
float LineWidth(const std::vector<Item>& items, const LineRange& line) {
    int last = line.end - 1;
    while (last >= line.begin && items[static_cast<size_t>(last)].blank) --last;
    float w = 0.0f;
    for (int i = line.begin; i <= last; ++i) {
        w += items[static_cast<size_t>(i)].advance;
        // The first item's kerning refers to a character on the line before and is skipped, as in
        // BreakLines and in the placing loop.
        if (i > line.begin) w += items[static_cast<size_t>(i)].kern;
    }
    return w;
}

float Spacing(const TextLayoutSettings& s) {
    return s.lineSpacing > 0.0f ? s.lineSpacing : 1.0f;
}

// The block's top edge and a line's left edge by the alignment's row and column.
float BlockTop(const TextLayoutSettings& s, float blockHeight) {
    const Rect& r = s.rect;
    // Alignment values count row by row, three to a row: 5 is row 1, column 2, which is middle
    // right.
    const int row = static_cast<int>(s.alignment) / 3;
    // Text taller than the rect makes the difference negative, and it then sticks out equally at
    // top and bottom.
    if (row == 1) return r.yMax() - (r.height - blockHeight) * 0.5f;
    if (row == 2) return r.yMin() + blockHeight;
    return r.yMax();
}

float LineLeft(const TextLayoutSettings& s, float lineWidth) {
    const Rect& r = s.rect;
    const int column = static_cast<int>(s.alignment) % 3;
    if (column == 1) return r.xMin() + (r.width - lineWidth) * 0.5f;
    if (column == 2) return r.xMax() - lineWidth;
    return r.xMin();
}

}  // namespace

TextLayout LayOutText(const RichText& text, const TextLayoutSettings& settings, const GlyphMetrics& metrics) {
    TextLayout out;
    const std::vector<Item> items = MakeItems(text, metrics, out.malformed);
    out.charCount = static_cast<int>(items.size());
    // Without items there are no lines either, which CaretAt handles on its own; `malformed` is
    // already set by now.
    if (items.empty()) return out;
    const float spacing = Spacing(settings);
    // A rect without width turns wrapping off; otherwise every character would end up on its own
    // line.
    const bool wrap = settings.wrap && settings.rect.width > 0.0f;
    const std::vector<LineRange> ranges = BreakLines(items, wrap, settings.rect.width);

    out.lines.reserve(ranges.size());
    for (const LineRange& range : ranges) {
        const FaceMetrics m = MetricsOf(items, range, metrics);
        TextLine line;
        line.firstChar = range.begin;
        line.width = LineWidth(items, range);
        line.height = m.LineHeight() * spacing;
        line.ascent = m.ascent;
        line.descent = m.descent;
        out.width = std::max(out.width, line.width);
        out.height += line.height;
        out.lines.push_back(line);
    }

    float top = BlockTop(settings, out.height);
    out.glyphs.reserve(items.size());
    for (size_t li = 0; li < ranges.size(); ++li) {
        const LineRange& range = ranges[li];
        TextLine& line = out.lines[li];
        line.top = top;
        // The baseline depends on the ascent alone, so extra line spacing opens up below the text
        // and does not push the first line down.
        line.baseline = top - line.ascent;
        line.left = LineLeft(settings, line.width);
        // For "ab\ncd" the second line has firstChar 3 but firstGlyph 2, because the newline has
        // no glyph.
        line.firstGlyph = static_cast<int>(out.glyphs.size());
        line.glyphCount = range.end - range.begin;
        float x = line.left;
        for (int i = range.begin; i < range.end; ++i) {
            const Item& it = items[static_cast<size_t>(i)];
            if (i > range.begin) x += it.kern;
            TextGlyph g;
            g.codepoint = it.cp;
            g.run = it.run;
            g.line = static_cast<int>(li);
            g.face = it.face;
            g.size = it.size;
            g.blank = it.blank;
            // The box spans the full line height from the line's bottom edge, whatever the glyph's
            // own size.
            g.box = {x, top - line.height, it.advance, line.height};
            out.glyphs.push_back(g);
            x += it.advance;
        }
        top -= line.height;
    }
    return out;
}

TextCaret CaretAt(const TextLayout& layout, int index, const TextLayoutSettings& settings,
                  const GlyphMetrics& metrics) {
    TextCaret caret;
    if (layout.lines.empty()) {
        // An empty text still needs a visible caret, so its height comes from the regular face at
        // the base size, placed as a line of zero width would be.
        const float size = settings.baseFontSize > 0.0f ? settings.baseFontSize : 36.0f;
        const FaceMetrics m = metrics.Vertical(FontFace::Regular, size);
        const float height = m.LineHeight() * Spacing(settings);
        caret.bottom = {LineLeft(settings, 0.0f), BlockTop(settings, height) - m.ascent + m.descent};
        caret.height = m.ascent - m.descent;
        return caret;
    }
    // Out-of-range indices go to the nearest end; charCount itself is the place after the last
    // character.
    const int at = std::clamp(index, 0, layout.charCount);
    size_t li = 0;
    while (li + 1 < layout.lines.size() && layout.lines[li + 1].firstChar <= at) ++li;
    const TextLine& line = layout.lines[li];
    // Before a character of the line: its pen; past them: after the last one's advance.
    const int k = std::min(at - line.firstChar, line.glyphCount);
    // Stays at the line's left edge when the line is empty.
    float x = line.left;
    if (k < line.glyphCount) {
        x = layout.glyphs[static_cast<size_t>(line.firstGlyph + k)].box.x;
    } else if (line.glyphCount > 0) {
        const Rect& last = layout.glyphs[static_cast<size_t>(line.firstGlyph + line.glyphCount - 1)].box;
        x = last.x + last.width;
    }
    caret.bottom = {x, line.baseline + line.descent};
    caret.height = line.ascent - line.descent;
    return caret;
}

}  // namespace snip
