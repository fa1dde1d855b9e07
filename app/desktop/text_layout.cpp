#include "app/desktop/text_layout.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/log_once.h"

namespace snip::desktop {

std::vector<uint32_t> DecodeUtf8(const std::string& text, bool* malformed) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    bool bad = false;
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        int extra = 0;
        uint32_t cp = 0;
        uint32_t minimum = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1Fu, minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0Fu, minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07u, minimum = 0x10000;
        } else {
            out.push_back(0xFFFD);
            bad = true;
            ++i;
            continue;
        }
        size_t j = i + 1;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= n || (s[j] & 0xC0) != 0x80) break;
            cp = (cp << 6) | (s[j] & 0x3Fu);
        }
        const bool complete = j == i + 1 + static_cast<size_t>(extra);
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (!complete || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            bad = true;
            i = complete ? j : std::max(j, i + 1);
            continue;
        }
        out.push_back(cp);
        i = j;
    }
    if (malformed) *malformed = bad;
    return out;
}

namespace {

struct Item {
    uint32_t cp = 0;
    int span = 0;
    FontStyle face = FontStyle::Regular;
    const Font* font = nullptr;
    float size = 0.0f;
    float advance = 0.0f;
    bool blank = false;
    bool newline = false;
};

struct LineRange {
    int begin = 0;
    int end = 0;
};

float KernBetween(const Item& a, const Item& b) {
    if (a.newline || a.font != b.font || a.size != b.size) return 0.0f;
    return a.font->Kerning(a.cp, b.cp, a.size);
}

std::vector<Item> MakeItems(const FontSet& fonts, std::span<const TextSpan> spans) {
    std::vector<Item> items;
    for (size_t si = 0; si < spans.size(); ++si) {
        const TextSpan& span = spans[si];
        if (!(span.size > 0.0f) || !std::isfinite(span.size)) {
            if (!span.text.empty())
                LogOnce("text-size", LogLevel::Warning, "Text: a span of size " + std::to_string(span.size) + " is skipped");
            continue;
        }
        bool malformed = false;
        const std::vector<uint32_t> cps = DecodeUtf8(span.text, &malformed);
        if (malformed) LogOnce("utf8:" + span.text, LogLevel::Warning, "Text: malformed UTF-8 shown as U+FFFD");
        const FontStyle face = FontSet::StyleOf(span.bold, span.italic);
        const Font* font = fonts.Get(face);
        for (uint32_t cp : cps) {
            if (cp == '\r') continue;
            Item it;
            it.cp = cp == '\t' ? ' ' : cp;
            it.span = static_cast<int>(si);
            it.face = face;
            it.font = font;
            it.size = span.size;
            it.newline = cp == '\n';
            it.blank = it.cp == ' ' || it.cp == 0x3000;
            it.advance = it.newline ? 0.0f : font->Advance(it.cp, span.size);
            items.push_back(it);
        }
    }
    return items;
}

std::vector<LineRange> BreakLines(const std::vector<Item>& items, bool wrap, float maxWidth) {
    std::vector<LineRange> lines;
    const int n = static_cast<int>(items.size());
    int start = 0;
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
            const float adv = it.advance + (i > start ? KernBetween(items[static_cast<size_t>(i - 1)], it) : 0.0f);
            // Blanks never push a line over: they hang past the edge and are where lines may break.
            if (it.blank) {
                lastBreak = i;
                width += adv;
                continue;
            }
            if (wrap && i > start && width + adv > maxWidth + 1e-3f) {
                if (lastBreak >= start) {
                    end = lastBreak;
                    next = lastBreak + 1;
                } else {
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
        if (wrapped) {
            while (start < n && items[static_cast<size_t>(start)].blank) ++start;
        }
    }
    return lines;
}

struct LineMetrics {
    float ascent = 0.0f;
    float descent = 0.0f;
    float gap = 0.0f;
};

LineMetrics MetricsOf(const std::vector<Item>& items, const LineRange& line) {
    LineMetrics m;
    bool any = false;
    auto take = [&](const Item& it) {
        const FontMetrics fm = it.font->Metrics(it.size);
        if (!any) {
            m = {fm.ascent, fm.descent, fm.lineGap};
            any = true;
            return;
        }
        m.ascent = std::max(m.ascent, fm.ascent);
        m.descent = std::min(m.descent, fm.descent);
        m.gap = std::max(m.gap, fm.lineGap);
    };
    for (int i = line.begin; i < line.end; ++i) take(items[static_cast<size_t>(i)]);
    // An empty line is as tall as the text around it: its break, or the last item before it.
    if (!any && !items.empty()) take(items[static_cast<size_t>(std::min<int>(line.end, static_cast<int>(items.size()) - 1))]);
    return m;
}

// Width of a line without the blanks that hang at its end.
float LineWidth(const std::vector<Item>& items, const LineRange& line) {
    int last = line.end - 1;
    while (last >= line.begin && items[static_cast<size_t>(last)].blank) --last;
    float w = 0.0f;
    for (int i = line.begin; i <= last; ++i) {
        w += items[static_cast<size_t>(i)].advance;
        if (i > line.begin) w += KernBetween(items[static_cast<size_t>(i - 1)], items[static_cast<size_t>(i)]);
    }
    return w;
}

bool FontsReady(const FontSet& fonts) {
    if (fonts.Empty()) {
        LogOnce("text-no-font", LogLevel::Warning, "Text: no font is loaded; text is neither measured nor drawn");
        return false;
    }
    return true;
}

}  // namespace

Vector2 TextLayouter::Measure(std::span<const TextSpan> spans, float wrapWidth, float lineSpacing) const {
    if (!FontsReady(*fonts)) return {0, 0};
    const std::vector<Item> items = MakeItems(*fonts, spans);
    if (items.empty()) return {0, 0};
    const float spacing = lineSpacing > 0.0f ? lineSpacing : 1.0f;
    Vector2 size{0, 0};
    for (const LineRange& line : BreakLines(items, wrapWidth > 0.0f, wrapWidth)) {
        const LineMetrics m = MetricsOf(items, line);
        size.x = std::max(size.x, LineWidth(items, line));
        size.y += (m.ascent - m.descent + m.gap) * spacing;
    }
    return size;
}

TextLayouter::Caret TextLayouter::CaretAt(std::span<const TextSpan> spans, const Rect& rect,
                                         const TextBlockStyle& style, int index, float emptySize) const {
    Caret caret;
    if (!FontsReady(*fonts)) return caret;
    const std::vector<Item> items = MakeItems(*fonts, spans);
    const float spacing = style.lineSpacing > 0.0f ? style.lineSpacing : 1.0f;
    const int anchor = static_cast<int>(style.alignment);
    const int column = anchor % 3, row = anchor / 3;
    // Same placement of lines as Layout: the block's top by the row, each line's left by the column.
    auto topOf = [&](float blockHeight) {
        if (row == 1) return rect.Top() - (rect.height - blockHeight) * 0.5f;
        if (row == 2) return rect.y + blockHeight;
        return rect.Top();
    };
    auto leftOf = [&](float lineWidth) {
        if (column == 1) return rect.x + (rect.width - lineWidth) * 0.5f;
        if (column == 2) return rect.Right() - lineWidth;
        return rect.x;
    };
    if (items.empty()) {
        const Font* font = fonts->Get(FontStyle::Regular);
        const FontMetrics m = font->Metrics(emptySize > 0.0f ? emptySize : 36.0f);
        const float height = (m.ascent - m.descent + m.lineGap) * spacing;
        caret.bottom = {leftOf(0.0f), topOf(height) - m.ascent + m.descent};
        caret.height = m.ascent - m.descent;
        return caret;
    }
    const std::vector<LineRange> ranges = BreakLines(items, style.wrap && rect.width > 0.0f, rect.width);
    std::vector<LineMetrics> metrics;
    float blockHeight = 0.0f;
    for (const LineRange& line : ranges) {
        metrics.push_back(MetricsOf(items, line));
        blockHeight += (metrics.back().ascent - metrics.back().descent + metrics.back().gap) * spacing;
    }
    const int at = std::clamp(index, 0, static_cast<int>(items.size()));
    size_t li = 0;
    while (li + 1 < ranges.size() && ranges[li + 1].begin <= at) ++li;
    float top = topOf(blockHeight);
    for (size_t i = 0; i < li; ++i) top -= (metrics[i].ascent - metrics[i].descent + metrics[i].gap) * spacing;
    const LineRange& line = ranges[li];
    float x = leftOf(LineWidth(items, line));
    const int end = std::min(at, line.end);
    // Up to the pen of character `at`, which Layout moves by its kerning with the one before.
    for (int i = line.begin; i <= end && i < line.end; ++i) {
        if (i > line.begin) x += KernBetween(items[static_cast<size_t>(i - 1)], items[static_cast<size_t>(i)]);
        if (i < end) x += items[static_cast<size_t>(i)].advance;
    }
    const float baseline = top - metrics[li].ascent;
    caret.bottom = {x, baseline + metrics[li].descent};
    caret.height = metrics[li].ascent - metrics[li].descent;
    return caret;
}

TextLayout TextLayouter::Layout(std::span<const TextSpan> spans, const Rect& rect, const TextBlockStyle& style) const {
    TextLayout out;
    if (!FontsReady(*fonts)) return out;
    const std::vector<Item> items = MakeItems(*fonts, spans);
    if (items.empty()) return out;
    const float spacing = style.lineSpacing > 0.0f ? style.lineSpacing : 1.0f;
    const bool wrap = style.wrap && rect.width > 0.0f;
    const std::vector<LineRange> ranges = BreakLines(items, wrap, rect.width);

    std::vector<LineMetrics> metrics;
    metrics.reserve(ranges.size());
    for (const LineRange& line : ranges) {
        metrics.push_back(MetricsOf(items, line));
        TextLine tl;
        tl.width = LineWidth(items, line);
        tl.height = (metrics.back().ascent - metrics.back().descent + metrics.back().gap) * spacing;
        out.size.x = std::max(out.size.x, tl.width);
        out.size.y += tl.height;
        out.lines.push_back(tl);
    }

    const int anchor = static_cast<int>(style.alignment);
    const int column = anchor % 3;  // 0 left, 1 centre, 2 right
    const int row = anchor / 3;     // 0 upper, 1 middle, 2 lower
    float top = rect.Top();
    if (row == 1) top = rect.Top() - (rect.height - out.size.y) * 0.5f;
    if (row == 2) top = rect.y + out.size.y;

    float cursor = top;
    for (size_t li = 0; li < ranges.size(); ++li) {
        const LineRange& range = ranges[li];
        TextLine& line = out.lines[li];
        line.baseline = cursor - metrics[li].ascent;
        cursor -= line.height;
        line.left = rect.x;
        if (column == 1) line.left = rect.x + (rect.width - line.width) * 0.5f;
        if (column == 2) line.left = rect.Right() - line.width;
        line.firstGlyph = static_cast<int>(out.glyphs.size());

        float x = line.left;
        int barSpan = -1;
        float barStart = 0.0f, barEnd = 0.0f;
        auto closeBars = [&]() {
            if (barSpan < 0) return;
            if (barEnd <= barStart) {
                barSpan = -1;
                return;
            }
            const TextSpan& s = spans[static_cast<size_t>(barSpan)];
            const float thick = std::max(1.0f, s.size * 0.06f);
            if (s.underline) out.bars.push_back({{barStart, line.baseline - s.size * 0.12f - thick * 0.5f, barEnd - barStart, thick}, s.color});
            if (s.strikethrough) out.bars.push_back({{barStart, line.baseline + s.size * 0.28f - thick * 0.5f, barEnd - barStart, thick}, s.color});
            barSpan = -1;
        };
        const float lineEnd = line.left + line.width;
        for (int i = range.begin; i < range.end; ++i) {
            const Item& it = items[static_cast<size_t>(i)];
            if (i > range.begin) x += KernBetween(items[static_cast<size_t>(i - 1)], it);
            if (it.span != barSpan) {
                closeBars();
                barSpan = it.span;
                barStart = x;
            }
            if (!it.blank) {
                out.glyphs.push_back({it.cp, it.face, it.size, {x, line.baseline}, spans[static_cast<size_t>(it.span)].color, it.span});
            }
            x += it.advance;
            barEnd = std::min(x, lineEnd);
        }
        closeBars();
        line.glyphCount = static_cast<int>(out.glyphs.size()) - line.firstGlyph;
    }
    return out;
}

}  // namespace snip::desktop
