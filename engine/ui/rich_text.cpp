/*
 * Turns a tagged string into runs of equal style, a list of links and the text without tags. The
 * parser walks the source; at a '<' it tries the text up to the next '>' as a tag, and whatever is
 * not accepted stays in the output as ordinary characters. Accepted tags change a counter or stack
 * for their kind, from which the current style is recomputed. Collected text becomes a run when
 * that style changes or the source ends. Runs refer to links by index, so the link list only grows
 * during a parse.
 */
#include "engine/ui/rich_text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/core/log.h"

namespace snip {

namespace {

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold for bytes outside
    // ASCII, hence the cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Trims outside the quotes, removes one matching pair, then trims inside it, so `" shop "` gives
// `shop`. A lone or mismatched quote stays part of the value.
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
    // The number must fill the whole text: "12x" stops strtof early and fails. strtof also accepts
    // "inf" and "nan" and returns infinity on overflow, which the finite test refuses. `out` is
    // untouched on failure.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// <size=...>: pixels ("40", "40px"), a share of the base size ("150%"), em ("1.5em"), or an
// adjustment of the base size ("+10", "-4").
bool ParseSize(const std::string& value, float base, float& out) {
    std::string v = Lower(value);
    float n = 0.0f;
    // The length tests here and below send a bare "%", "em" or "px" on to ParseNumber, which
    // refuses it.
    if (v.size() > 1 && v.back() == '%') {
        if (!ParseNumber(v.substr(0, v.size() - 1), n)) return false;
        out = base * n / 100.0f;
    } else if (v.size() > 2 && v.compare(v.size() - 2, 2, "em") == 0) {
        if (!ParseNumber(v.substr(0, v.size() - 2), n)) return false;
        out = base * n;
    } else {
        if (v.size() > 2 && v.compare(v.size() - 2, 2, "px") == 0) v = v.substr(0, v.size() - 2);
        // With a base of 36, "+10" gives 46 and "-4" gives 32. The sum starts from the base and
        // not from the enclosing size, so nested relative sizes do not add up.
        bool relative = !v.empty() && (v[0] == '+' || v[0] == '-');
        if (!ParseNumber(v, n)) return false;
        out = relative ? base + n : n;
    }
    // `out` is already written here: "-40" on a base of 36 leaves -4 in it and returns false, so
    // callers must check the result first.
    return out > 0.0f;
}

// Compares everything but the text. The link index takes part, so two neighbouring links with the
// same id still get separate runs.
bool SameStyle(const TextRun& a, const TextRun& b) {
    return a.fontSize == b.fontSize && a.color == b.color && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && a.strikethrough == b.strikethrough && a.link == b.link;
}

// Keeps one rule throughout: all text in `pending` has the style in `current`. A style change
// therefore goes through Restyle, which flushes the old text before switching.
class Parser {
  public:
    // `current` is set in the body because it is declared before the stacks and counters that
    // StyleNow reads; in the initializer list they would not be constructed yet.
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
            // Only the one character is consumed after a refused tag, so a real tag further on is
            // still found: in "<foo <b>" the "<b>" takes effect. Going byte by byte cannot mistake
            // part of a UTF-8 character for '<', as multi-byte sequences use only bytes from 0x80
            // up.
            Append(std::string(1, src[i]));
            ++i;
        }
        Flush();
    }

  private:
    // Each kind of tag has its own counter or stack, so tags may overlap: in "<b>x<i>y</b>z</i>"
    // the z is italic only. Base bold or italic cannot be switched off by a closing tag.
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
        if (SameStyle(s, current)) return;
        Flush();
        current = s;
    }
    void Flush() {
        // Tags with nothing between them, such as "<b></b>", thus leave no empty run.
        if (pending.empty()) return;
        current.text = pending;
        out.runs.push_back(current);
        pending.clear();
    }
    void Append(const std::string& chunk) {
        pending += chunk;
        out.plainText += chunk;
        // Text goes to the innermost open link only; an outer link resumes collecting once the
        // inner one closes.
        if (current.link >= 0) out.links[static_cast<size_t>(current.link)].text += chunk;
    }
    // Returns true even with nothing open, which makes ApplyTag treat a stray closing tag as
    // handled, so it vanishes from the text.
    static bool Pop(int& counter) {
        if (counter > 0) --counter;
        return true;
    }
    template <typename T>
    static bool Pop(std::vector<T>& stack) {
        if (!stack.empty()) stack.pop_back();
        return true;
    }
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
        // The short form "<#RRGGBB>" is rewritten as a color tag whose value keeps its '#';
        // "</color>" closes it.
        if (!closing && body[0] == '#') {
            name = "color";
            value = body;
            hasValue = true;
        } else {
            size_t eq = body.find('=');
            name = Lower(Trim(body.substr(0, eq)));
            if (eq != std::string::npos) {
                hasValue = true;
                value = Unquote(body.substr(eq + 1));
            }
        }
        bool handled = closing ? Close(name, hasValue) : Open(tag, name, value, hasValue);
        // Open and Close only change the counters and stacks; this call makes the change take
        // effect for the text that follows.
        if (handled) Restyle();
        return handled;
    }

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

    // Returns false for a tag that is to appear as text. A tag that needs a value but has none,
    // such as "<size>", ends that way without a warning, while an unusable value is logged through
    // Rejected.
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
                // The break is ordinary text in the current style, so it also lands in the plain
                // text and in any open link.
                Append("\n");
                return true;
            }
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

    // Every opening adds a new entry, even for a repeated id, and the stack holds its index.
    // Entries stay after the closing tag because finished runs still point at them.
    bool OpenLink(const std::string& id) {
        out.links.push_back({id, ""});
        links.push_back(static_cast<int>(out.links.size()) - 1);
        return true;
    }

    TextStyle base;
    RichText& out;
    TextRun current;
    std::string pending;
    std::vector<float> sizes;
    std::vector<Color> colors;
    std::vector<int> links;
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
        // Short forms double each digit: "#f80" becomes "#ff8800", and a fourth digit becomes the
        // alpha pair.
        if (hex.size() == 3 || hex.size() == 4) {
            std::string wide;
            for (char c : hex) wide += std::string(2, c);
            hex = wide;
        }
        if (hex.size() != 6 && hex.size() != 8) return false;
        return Color::FromHex("#" + hex, out);
    }
    // Built once, on the first call that gets this far. Keys must be lower case, since the value
    // was lowered before the lookup.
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
    // Literal mode yields no links and, like the parser, no run at all for an empty source.
    if (!richText) {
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

}  // namespace snip
