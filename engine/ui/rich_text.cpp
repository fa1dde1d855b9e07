/*
 * Turns tagged label text into runs of one style, then places each character in lines inside a
 * rect. The parser walks the source once, keeping the open tags in stacks and counters; when a tag
 * changes the resulting style, the text gathered so far is closed off as a run. The layout decodes
 * the runs into one flat list of characters, breaks it into lines of indices, and positions them
 * only once the total height is known. Glyphs refer back to runs by index, and runs to links, so
 * those lists must keep their order.
 */
#include "engine/ui/rich_text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

#include "engine/core/log.h"

namespace snip {

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Trims outside and inside the quotes. Quotes come off only as a matching pair, and the length
// test keeps a lone quote from counting as both ends.
std::string Unquote(const std::string& raw) {
    std::string v = Trim(raw);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return Trim(v);
}

bool ParseNumber(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    // The whole text must be consumed, so "12abc" fails. The finite test is needed because strtof
    // also accepts "inf" and "nan" and returns infinity on overflow.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// <size=...>: pixels ("40", "40px"), a share of the base size ("150%"), em ("1.5em"), or an
// adjustment of the base size ("+10", "-4").
bool ParseSize(const std::string& value, float base, float& out) {
    // Relative forms count from the label's base size, not from an enclosing size tag. With base
    // 36, "150%" and "1.5em" give 54, "+10" gives 46 and "-4" gives 32.
    std::string v = Lower(value);
    float n = 0.0f;
    if (v.size() > 1 && v.back() == '%') {
        if (!ParseNumber(v.substr(0, v.size() - 1), n)) return false;
        out = base * n / 100.0f;
    } else if (v.size() > 2 && v.compare(v.size() - 2, 2, "em") == 0) {
        if (!ParseNumber(v.substr(0, v.size() - 2), n)) return false;
        out = base * n;
    } else {
        if (v.size() > 2 && v.compare(v.size() - 2, 2, "px") == 0) v = v.substr(0, v.size() - 2);
        bool relative = !v.empty() && (v[0] == '+' || v[0] == '-');
        if (!ParseNumber(v, n)) return false;
        out = relative ? base + n : n;
    }
    // Zero and negative results are refused: "-40" on base 36 comes to -4. By then out has been
    // written, so it only counts when the result is true.
    return out > 0.0f;
}

// Compares everything but the text. Links compare by index, so two neighbouring links stay
// separate runs even with the same id.
bool SameStyle(const TextRun& a, const TextRun& b) {
    return a.fontSize == b.fontSize && a.color == b.color && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && a.strikethrough == b.strikethrough && a.link == b.link;
}

// Holds the state of one parse. Pending text always belongs to the style in current, so it must be
// flushed before current changes. The result is held by reference and has to outlive the parser.
class Parser {
  public:
    Parser(const TextStyle& style, RichText& result) : base(style), out(result) { current = StyleNow(); }

    void Parse(const std::string& src) {
        size_t i = 0;
        while (i < src.size()) {
            if (src[i] == '<') {
                size_t close = src.find('>', i + 1);
                if (close != std::string::npos && ApplyTag(src.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // A '<' that starts no usable tag is ordinary text, and the scan resumes right behind
            // it. In "<b<i>" the first bracket and the b are shown, and <i> still applies.
            Append(std::string(1, src[i]));
            ++i;
        }
        Flush();
    }

  private:
    // Derives the style from the open tags alone. Base bold and italic are or-ed in, so a closing
    // tag cannot switch them off.
    TextRun StyleNow() const {
        TextRun r;
        r.fontSize = sizes.empty() ? base.fontSize : sizes.back();
        if (!colors.empty()) r.color = colors.back();
        r.bold = base.bold || bold > 0;
        r.italic = base.italic || italic > 0;
        r.underline = underline > 0;
        r.strikethrough = strike > 0;
        r.link = links.empty() ? -1 : links.back();
        return r;
    }
    void Restyle() {
        TextRun s = StyleNow();
        // A tag that changes nothing, such as a nested <b>, does not split the run.
        if (SameStyle(s, current)) return;
        Flush();
        current = s;
    }
    void Flush() {
        if (pending.empty()) return;
        current.text = pending;
        out.runs.push_back(current);
        pending.clear();
    }
    void Append(const std::string& chunk) {
        pending += chunk;
        out.plainText += chunk;
        // Only the innermost open link collects the text, as current carries a single link index.
        if (current.link >= 0) out.links[static_cast<size_t>(current.link)].text += chunk;
    }
    // Reports the tag as handled even when nothing was open, so that a stray closing tag vanishes
    // instead of being shown.
    static bool Pop(int& counter) {
        if (counter > 0) --counter;
        return true;
    }
    template <typename T>
    static bool Pop(std::vector<T>& stack) {
        if (!stack.empty()) stack.pop_back();
        return true;
    }
    // Returns false so that the caller can pass the result straight up to Parse(), which then
    // prints the tag.
    bool Rejected(const std::string& tag, const char* why) {
        Log::Warning("Rich text: " + std::string(why) + " in <" + tag + ">; the tag is shown as text");
        return false;
    }

    bool ApplyTag(const std::string& rawTag) {
        // "a < b" is a comparison, not a tag: a tag name follows the bracket at once.
        if (rawTag.empty() || std::isspace(static_cast<unsigned char>(rawTag[0]))) return false;
        std::string tag = Trim(rawTag);
        const bool closing = tag[0] == '/';
        std::string body = closing ? Trim(tag.substr(1)) : tag;
        if (body.empty()) return false;
        std::string name, value;
        bool hasValue = false;
        // Treats <#RRGGBB> as a colour tag whose value is the whole body, so </color> closes it
        // too.
        if (!closing && body[0] == '#') {
            name = "color";
            value = body;
            hasValue = true;
        } else {
            // Splits at the first '=', so a value may itself contain that sign.
            size_t eq = body.find('=');
            name = Lower(Trim(body.substr(0, eq)));
            if (eq != std::string::npos) {
                hasValue = true;
                value = Unquote(body.substr(eq + 1));
            }
        }
        bool handled = closing ? Close(name, hasValue) : Open(tag, name, value, hasValue);
        if (handled) Restyle();
        return handled;
    }

    // Each kind of tag has its own stack or counter, so overlapping tags work: after <b><i></b>
    // italic stays on.
    bool Close(const std::string& name, bool hasValue) {
        if (hasValue) return false;
        if (name == "b") return Pop(bold);
        if (name == "i") return Pop(italic);
        if (name == "u") return Pop(underline);
        if (name == "s") return Pop(strike);
        if (name == "size") return Pop(sizes);
        if (name == "color") return Pop(colors);
        if (name == "link") return Pop(links);
        return false;
    }

    bool Open(const std::string& tag, const std::string& name, const std::string& value, bool hasValue) {
        if (!hasValue) {
            int* flag = name == "b"   ? &bold
                        : name == "i" ? &italic
                        : name == "u" ? &underline
                        : name == "s" ? &strike
                                      : nullptr;
            if (flag) {
                ++*flag;
                return true;
            }
            if (name == "br" || name == "br/") {
                Append("\n");
                return true;
            }
            // A link without a value is still opened, with an empty id.
            if (name == "link") return OpenLink("");
            return false;
        }
        if (name == "size") {
            float size = 0.0f;
            if (!ParseSize(value, base.fontSize, size)) return Rejected(tag, "unusable size");
            sizes.push_back(size);
            return true;
        }
        if (name == "color") {
            Color c;
            if (!ParseTagColor(value, c)) return Rejected(tag, "unknown colour");
            colors.push_back(c);
            return true;
        }
        if (name == "link") return OpenLink(value);
        return false;
    }

    bool OpenLink(const std::string& id) {
        out.links.push_back({id, ""});
        // Stores an index rather than a pointer, because the list of links may reallocate as it
        // grows. Closing the tag pops only this stack; the entry in the result stays.
        links.push_back(static_cast<int>(out.links.size()) - 1);
        return true;
    }

    TextStyle base;
    RichText& out;
    TextRun current;
    std::string pending;
    // The last element of each stack is the innermost open tag, the one in force.
    std::vector<float> sizes;
    std::vector<Color> colors;
    std::vector<int> links;
    // Counts of open tags rather than flags, so nested pairs need as many closings as openings.
    int bold = 0, italic = 0, underline = 0, strike = 0;
};

}  // namespace

bool ParseTagColor(const std::string& rawValue, Color& out) {
    std::string v = Lower(Trim(rawValue));
    if (v.empty()) return false;
    if (v[0] == '#') {
        std::string hex = v.substr(1);
        for (char c : hex)
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        // Short forms double every digit: "f80" becomes "ff8800".
        if (hex.size() == 3 || hex.size() == 4) {
            std::string wide;
            for (char c : hex) wide += std::string(2, c);
            hex = wide;
        }
        // Any other length, such as five digits, is refused before the conversion.
        if (hex.size() != 6 && hex.size() != 8) return false;
        return Color::FromHex("#" + hex, out);
    }
    static const std::map<std::string, Color> named = {
        {"black", {0, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"orange", {1, 128 / 255.0f, 0, 1}},
        {"purple", {160 / 255.0f, 32 / 255.0f, 240 / 255.0f, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"brown", {165 / 255.0f, 42 / 255.0f, 42 / 255.0f, 1}},
        {"lime", {0, 1, 0, 1}},
        {"clear", {0, 0, 0, 0}},
    };
    auto it = named.find(v);
    if (it == named.end()) return false;
    out = it->second;
    return true;
}

RichText ParseRichText(const std::string& source, const TextStyle& base, bool richText) {
    RichText out;
    if (!richText) {
        // An empty literal text produces no run at all, matching what the parser does for empty
        // input.
        if (!source.empty()) {
            TextRun r;
            r.text = source;
            r.fontSize = base.fontSize;
            r.bold = base.bold;
            r.italic = base.italic;
            out.runs.push_back(r);
        }
        out.plainText = source;
        return out;
    }
    Parser(base, out).Parse(source);
    return out;
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot
        // start a character. For C3 A9 one byte follows, and (3 << 6) | 0x29 gives U+00E9.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
        // The last continuation byte must lie inside the text, which keeps the loop below from
        // reading past the end.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < n;
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char cc = s[i + static_cast<size_t>(k)];
            if ((cc & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Steps over one byte only, so a valid character right after a bad byte is still
            // found. A cut-off E2 82 therefore yields two replacement characters.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

namespace {

// One decoded character with what the line breaker needs. Lines hold indices into the list of
// these, not copies.
struct LaidChar {
    uint32_t cp;
    int run;
    float size;
    float advance;
};

// Only these two allow a wrap between words; other Unicode spaces count as part of a word.
bool IsBlank(uint32_t cp) {
    return cp == ' ' || cp == '\t';
}

}  // namespace

TextLayout LayOutText(const RichText& text, const TextLayoutSettings& settings) {
    std::vector<LaidChar> chars;
    for (size_t r = 0; r < text.runs.size(); ++r) {
        const TextRun& run = text.runs[r];
        for (uint32_t cp : DecodeUtf8(run.text)) {
            float adv = (cp == '\n' || cp == '\r') ? 0.0f : run.fontSize * kAdvancePerFontSize;
            chars.push_back({cp, static_cast<int>(r), run.fontSize, adv});
        }
    }

    // An infinite limit stands for no wrapping, so the same code handles both cases.
    const float wrap = settings.wrap && settings.rect.width > 0.0f ? settings.rect.width
                                                                   : std::numeric_limits<float>::infinity();
    std::vector<std::vector<int>> lines;
    std::vector<int> line;
    float lineWidth = 0.0f;
    // The small tolerance keeps rounding in the summed advances from wrapping a line that fills
    // the width exactly.
    auto fits = [&](float extra) { return lineWidth + extra <= wrap + 1e-3f; };
    auto finish = [&] {
        lines.push_back(line);
        line.clear();
        lineWidth = 0.0f;
    };
    auto add = [&](int i) {
        line.push_back(i);
        lineWidth += chars[static_cast<size_t>(i)].advance;
    };
    auto span = [&](int b, int e) {
        float w = 0.0f;
        for (int i = b; i < e; ++i) w += chars[static_cast<size_t>(i)].advance;
        return w;
    };
    auto place = [&](int b, int e) {
        if (fits(span(b, e))) {
            for (int i = b; i < e; ++i) add(i);
            return;
        }
        // A word longer than a line breaks between characters.
        for (int i = b; i < e; ++i) {
            // The line must hold something before it is broken, so a character wider than the
            // limit still gets placed. With a limit of 100 and advances of 18, a word of 12
            // characters breaks into 5, 5 and 2.
            if (!line.empty() && !fits(chars[static_cast<size_t>(i)].advance)) finish();
            add(i);
        }
    };

    const int n = static_cast<int>(chars.size());
    // The latest stretch of blanks, held back until the next word shows whether it stays on the
    // line or falls at a wrap; -1 means none.
    int blanksBegin = -1, blanksEnd = -1;
    auto dropBlanks = [&] { blanksBegin = blanksEnd = -1; };
    auto keepBlanks = [&] {
        for (int i = blanksBegin; i >= 0 && i < blanksEnd; ++i) add(i);
        dropBlanks();
    };
    int i = 0;
    while (i < n) {
        uint32_t cp = chars[static_cast<size_t>(i)].cp;
        // Carriage returns are skipped, so "\r\n" makes one break.
        if (cp == '\r') {
            ++i;
            continue;
        }
        if (cp == '\n') {
            // Blanks before a line break are kept without a width test, so they count towards the
            // line's width and may pass the limit.
            keepBlanks();
            finish();
            ++i;
            continue;
        }
        if (IsBlank(cp)) {
            int j = i;
            while (j < n && IsBlank(chars[static_cast<size_t>(j)].cp)) ++j;
            blanksBegin = i;
            blanksEnd = j;
            i = j;
            continue;
        }
        int j = i;
        while (j < n && !IsBlank(chars[static_cast<size_t>(j)].cp) &&
               chars[static_cast<size_t>(j)].cp != '\n' && chars[static_cast<size_t>(j)].cp != '\r')
            ++j;
        float blanks = blanksBegin >= 0 ? span(blanksBegin, blanksEnd) : 0.0f;
        float word = span(i, j);
        if (line.empty()) {
            // Leading blanks survive only if the first word fits behind them; otherwise the word
            // gets the full width.
            if (blanksBegin >= 0 && fits(blanks + word))
                keepBlanks();
            else
                dropBlanks();
            place(i, j);
        } else if (fits(blanks + word)) {
            keepBlanks();
            place(i, j);
        } else {
            dropBlanks();
            finish();
            place(i, j);
        }
        i = j;
    }
    keepBlanks();
    // A final line break opens one more, empty line, so "a\n" has two lines. Empty text has none.
    if (!line.empty() || (n > 0 && (chars.back().cp == '\n'))) finish();

    TextLayout out;
    std::vector<float> heights, widths;
    for (const auto& l : lines) {
        float maxSize = 0.0f, w = 0.0f;
        for (int k : l) {
            maxSize = std::max(maxSize, chars[static_cast<size_t>(k)].size);
            w += chars[static_cast<size_t>(k)].advance;
        }
        // An empty line has no characters to measure. At base size 36 and spacing 1 it is 36 * 1.2
        // = 43.2 high.
        if (maxSize <= 0.0f) maxSize = settings.baseFontSize;
        heights.push_back(maxSize * kLineHeightPerFontSize * settings.lineSpacing);
        widths.push_back(w);
        out.height += heights.back();
        out.width = std::max(out.width, w);
    }
    const Rect& r = settings.rect;
    // The alignment's share of the spare height goes above the block. A block taller than the rect
    // makes the spare height negative, so at a share of 0.5 it sticks out equally at both ends.
    float top = r.yMax() - (r.height - out.height) * VerticalShareFromTop(settings.alignment);
    for (size_t li = 0; li < lines.size(); ++li) {
        TextLine tl;
        // Taken before the line's glyphs are added, so an empty line records the index where the
        // next glyph will go and a count of 0.
        tl.firstGlyph = static_cast<int>(out.glyphs.size());
        tl.glyphCount = static_cast<int>(lines[li].size());
        tl.width = widths[li];
        tl.height = heights[li];
        tl.top = top;
        float x = r.xMin() + (r.width - tl.width) * HorizontalShare(settings.alignment);
        for (int k : lines[li]) {
            const LaidChar& c = chars[static_cast<size_t>(k)];
            TextGlyph g;
            g.codepoint = c.cp;
            g.run = c.run;
            g.line = static_cast<int>(li);
            // The y axis points up and a box starts at its lower edge, hence top minus height.
            // Glyphs of mixed sizes share the line's full height.
            g.box = {x, top - tl.height, c.advance, tl.height};
            x += c.advance;
            out.glyphs.push_back(g);
        }
        out.lines.push_back(tl);
        top -= tl.height;
    }
    return out;
}

}  // namespace snip
