/*
 * Checks rich text from markup to measured glyphs. ParseRichText turns a source string into styled
 * runs and links, LayOutText places those runs as lines of glyphs in a rect, and Text joins both
 * to answer link, size and caret queries. Describe and Lines flatten the results into strings so
 * that tables can compare them. The expected positions rest on the headless measure, 10 px per
 * character and 24 px per line at size 20, with y pointing up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "tests/engine/ui/ui_fixture.h"

namespace snip::test {
namespace {

// Rounds instead of truncating, so a channel parsed from 80 hex prints as 80 again even if the
// float falls slightly below 128/255.
std::string Hex(const Color& c) {
    auto b = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(c.a));
    return buf;
}

/// Each run as "text" plus its non-default style, so a table reads like the markup.
std::vector<std::string> Describe(const RichText& t, float baseSize) {
    std::vector<std::string> out;
    for (const TextRun& r : t.runs) {
        std::string s = "'" + r.text + "'";
        if (r.fontSize != baseSize) s += " size=" + std::to_string(static_cast<int>(r.fontSize));
        if (r.color) s += " color=" + Hex(*r.color);
        if (r.bold) s += " b";
        if (r.italic) s += " i";
        if (r.underline) s += " u";
        // A negative link means the run is in no link; otherwise it is an index into t.links, so
        // runs of different style can share one link.
        if (r.link >= 0) s += " link=" + t.links[static_cast<size_t>(r.link)].id;
        out.push_back(s);
    }
    return out;
}

TEST(RichTextTest, TagsBecomeRunsOfOneStyle) {
    struct Case {
        const char* source;
        std::vector<std::string> runs;
    };
    // Sizes are relative to the base of 36: 150% gives 54 and +4 gives 40. Closing a colour
    // returns to the one around it, so "c" is red again after the green "b". A stray closing tag
    // vanishes without splitting the run, while an unknown tag such as <Name> stays as text.
    const Case cases[] = {
        {"Get <color=yellow>3x", {"'Get '", "'3x' color=FFFF00FF"}},
        {"55<size=60>%", {"'55'", "'%' size=60"}},
        {"120/<color=\"white\" > 300", {"'120/'", "' 300' color=FFFFFFFF"}},
        {"<b>Bold</b> and <i>it</i>", {"'Bold' b", "' and '", "'it' i"}},
        {"<color=#FF000080>half</color>", {"'half' color=FF000080"}},
        {"<COLOR=#0f0>short</color>", {"'short' color=00FF00FF"}},
        {"<#0000FF>blue", {"'blue' color=0000FFFF"}},
        {"<size=150%>big</size><size=+4>more</size><size=10px>px",
         {"'big' size=54", "'more' size=40", "'px' size=10"}},
        {"<color=red>a<color=#00FF00>b</color>c</color>d",
         {"'a' color=FF0000FF", "'b' color=00FF00FF", "'c' color=FF0000FF", "'d'"}},
        {"<u>under</u>", {"'under' u"}},
        {"one<br>two", {"'one\ntwo'"}},
        {"Hello <Name>!", {"'Hello <Name>!'"}},
        {"a</b>b</color>c", {"'abc'"}},
        {"a < b > c", {"'a < b > c'"}},
        {"<<b>x</b>", {"'<'", "'x' b"}},
        {"<b>open to the end", {"'open to the end' b"}},
        {"", {}},
    };
    TextStyle base;
    base.fontSize = 36.0f;
    for (const Case& c : cases) EXPECT_EQ(Describe(ParseRichText(c.source, base), 36.0f), c.runs) << c.source;
}

TEST(RichTextTest, UnusableValuesOfKnownTagsShowAsTextWithAWarning) {
    // The capture has to exist before the first parse. Each of the four sources must add exactly
    // one warning to reach the count below.
    LogCapture log;
    TextStyle base;
    for (const char* source : {"<color=#zz>x", "<color=chartreuse>x", "<size=big>x", "<size=-50>x"}) {
        RichText t = ParseRichText(source, base);
        EXPECT_EQ(t.plainText, source) << "the tag is kept as text";
    }
    EXPECT_EQ(log.Count("Rich text:"), 4);
}

TEST(RichTextTest, LinksKeepTheirIdAndVisibleText) {
    TextStyle base;
    // The first link spans two runs, "Privacy" underlined and " Policy" plain, yet must give one
    // entry with the joined text. Its id is quoted and the second one's is not; both forms are
    // read alike.
    RichText t = ParseRichText(
        "Read our <link=\"privacy\"><u>Privacy</u> Policy</link> and <link=terms>Terms</link>.", base);
    ASSERT_EQ(t.links.size(), 2u);
    EXPECT_EQ(t.links[0], (TextLink{"privacy", "Privacy Policy"}));
    EXPECT_EQ(t.links[1], (TextLink{"terms", "Terms"}));
    EXPECT_EQ(t.plainText, "Read our Privacy Policy and Terms.");

    // With false as the last argument, tags are plain characters. Describe prints no size here,
    // which holds only while a default TextStyle has size 36.
    RichText literal = ParseRichText("<b>not bold</b>", base, false);
    EXPECT_EQ(Describe(literal, 36.0f), (std::vector<std::string>{"'<b>not bold</b>'"}));
}

std::vector<std::string> Lines(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const TextLine& l : layout.lines) {
        std::string s;
        // The cast to char keeps ASCII only, so sources passed through here must stay ASCII. The
        // blank at a wrap and the newline belong to no line's glyphs, which is why neither shows
        // up in the expected strings.
        for (int i = 0; i < l.glyphCount; ++i)
            s += static_cast<char>(
                layout.glyphs[static_cast<size_t>(l.firstGlyph) + static_cast<size_t>(i)].codepoint);
        out.push_back(s);
    }
    return out;
}

TEST(RichTextLayoutTest, LinesWrapAtBlanksAndBreakLongWords) {
    TextStyle base;
    base.fontSize = 20.0f;  // 10 px per character, 24 px per line
    TextLayoutSettings s;
    s.rect = {0, 0, 100, 200};
    s.baseFontSize = 20.0f;
    struct Case {
        const char* source;
        std::vector<std::string> lines;
    };
    // Ten characters fit into 100 px. "short one" needs 90 and stays whole, "hello world" needs
    // 110 and wraps, and the 15-letter word splits into 10 and 5. Leading blanks are kept, and a
    // final newline opens an empty line.
    const Case cases[] = {
        {"hello world again", {"hello", "world", "again"}},
        {"short one", {"short one"}},
        {"abcdefghijklmno", {"abcdefghij", "klmno"}},
        {"a\n\nb", {"a", "", "b"}},
        {"tail\n", {"tail", ""}},
        {"  lead", {"  lead"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(LayOutText(ParseRichText(c.source, base), s)), c.lines) << c.source;

    // Three lines of 24 px make 72, and the widest has 5 characters, 50 px. The first line hangs
    // from the rect's top at 200, so its glyph boxes start at 200 - 24 = 176.
    TextLayout l = LayOutText(ParseRichText("hello world again", base), s);
    EXPECT_FLOAT_EQ(l.height, 72.0f);
    EXPECT_FLOAT_EQ(l.width, 50.0f);
    EXPECT_FLOAT_EQ(l.lines[0].top, 200.0f);
    EXPECT_FLOAT_EQ(l.glyphs[0].box.y, 176.0f);

    s.wrap = false;
    EXPECT_EQ(Lines(LayOutText(ParseRichText("hello world again", base), s)).size(), 1u);
}

TEST(RichTextLayoutTest, AlignmentSizesAndCodePointsPlaceTheGlyphs) {
    TextStyle base;
    base.fontSize = 20.0f;
    TextLayoutSettings s;
    s.rect = {-50, -50, 100, 100};
    s.alignment = TextAnchor::MiddleCenter;
    TextLayout l = LayOutText(ParseRichText("ab<size=40>c", base), s);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_FLOAT_EQ(l.lines[0].width, 40.0f) << "10 + 10 + 20";
    EXPECT_FLOAT_EQ(l.lines[0].height, 48.0f) << "the largest size sets the line";
    EXPECT_FLOAT_EQ(l.glyphs[0].box.x, -20.0f);
    EXPECT_FLOAT_EQ(l.lines[0].top, 24.0f);

    s.alignment = TextAnchor::LowerRight;
    // Four glyphs take 40 px and end at the right edge, 50, so the first starts at 10. Its box
    // rests on the rect's bottom, -50.
    l = LayOutText(ParseRichText("über", base), s);
    ASSERT_EQ(l.glyphs.size(), 4u) << "a multi-byte character is one glyph";
    EXPECT_EQ(l.glyphs[0].codepoint, 0xFCu);
    EXPECT_FLOAT_EQ(l.glyphs[0].box.x, 10.0f);
    EXPECT_FLOAT_EQ(l.glyphs[0].box.y, -50.0f);
}

using TextLinkTest = UiTest;

TEST_F(TextLinkTest, TheLinkUnderATapIsFoundThroughTheLayout) {
    auto* text = MakeRect("label", Root(), {100, 100, 400, 200})->gameObject()->AddComponent<Text>();
    text->fontSize = 20.0f;
    text->text = "Tap <link=\"ourPartners\">partners</link> now";
    struct Case {
        const char* name;
        Vector2 at;
        std::optional<TextLink> link;
    };
    const TextLink partners{"ourPartners", "partners"};
    // The label's top left corner is (100, 300). "Tap " takes 40 px, so the link covers x 140 to
    // 220 and y 276 to 300; 219 is just inside and 225 is on the blank.
    const Case cases[] = {
        {"on the link", {150, 290}, partners},
        {"on the last letter", {219, 277}, partners},
        {"on the text before it", {120, 290}, std::nullopt},
        {"on the blank after it", {225, 290}, std::nullopt},
        {"below the line", {150, 250}, std::nullopt},
        {"outside the label", {50, 290}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(text->FindIntersectingLink(c.at), c.link) << c.name;

    // Narrow the label: the link wraps to the second line and is found there.
    static_cast<RectTransform*>(text->transform())->SetSizeDelta({100, 200});
    // Ten characters fit now and "Tap partners" has 12, so the link moves to the second line, x
    // 100 to 180 and y 252 to 276.
    EXPECT_EQ(text->FindIntersectingLink({110, 265}), partners);
    EXPECT_EQ(text->FindIntersectingLink({150, 290}), std::nullopt);

    text->text = "no links here";
    EXPECT_EQ(text->FindIntersectingLink({110, 290}), std::nullopt) << "a new text is parsed again";
    EXPECT_EQ(text->GetParsedText(), "no links here");
}

TEST_F(TextLinkTest, PreferredSizeFollowsTheText) {
    auto* text = MakeRect("label", Root(), {0, 0, 100, 100})->gameObject()->AddComponent<Text>();
    text->fontSize = 20.0f;
    text->text = "hello world again";
    EXPECT_FLOAT_EQ(text->preferredWidth(), 170.0f) << "unwrapped";
    EXPECT_FLOAT_EQ(text->preferredHeight(), 72.0f) << "wrapped at the rect's width";
    text->text = "hi";
    EXPECT_FLOAT_EQ(text->preferredWidth(), 20.0f);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 24.0f);
}

// A font twice as wide as the headless measure, with a kerning pair and a taller line.
class WideMetrics final : public GlyphMetrics {
  public:
    float Advance(uint32_t, FontFace, float size) const override { return size; }
    // The order of the pair matters: only an A followed by a V moves closer, by 5 px at size 20.
    float Kerning(uint32_t a, uint32_t b, FontFace, float size) const override {
        return a == 'A' && b == 'V' ? -0.25f * size : 0.0f;
    }
    // At size 20 this gives 20, -10 and 2. The line height expected below uses all three, 32,
    // while the caret spans the first two, 30.
    FaceMetrics Vertical(FontFace, float size) const override { return {size, -0.5f * size, 0.1f * size}; }
};

// A label measures with the metrics installed on its world, and measures again when they change:
// its size, its links, its caret and its layout all follow.
TEST_F(TextLinkTest, TheWorldsGlyphMetricsMeasureTheLabel) {
    auto* text = MakeRect("label", Root(), {100, 100, 400, 200})->gameObject()->AddComponent<Text>();
    text->fontSize = 20.0f;
    text->text = "AV <link=\"x\">go</link>";
    EXPECT_FLOAT_EQ(text->preferredWidth(), 50.0f) << "headless: 5 characters of 10 px";
    EXPECT_EQ(text->FindIntersectingLink({145, 290}), (TextLink{"x", "go"}));

    // The text itself does not change here, so a layout kept from the queries above would give
    // stale answers. With the wide metrics the link starts at 100 + 20 - 5 + 20 + 20 = 155, which
    // leaves 145 on the blank and puts 180 on the link.
    world->Services().Set<GlyphMetrics>(std::make_shared<WideMetrics>());
    EXPECT_FLOAT_EQ(text->preferredWidth(), 95.0f) << "5 characters of 20 px, the pair kerned by 5";
    EXPECT_FLOAT_EQ(text->preferredHeight(), 32.0f) << "20 + 10 + 2";
    EXPECT_EQ(text->FindIntersectingLink({145, 290}), std::nullopt) << "the blank is wider now";
    EXPECT_EQ(text->FindIntersectingLink({180, 290}), (TextLink{"x", "go"}));
    EXPECT_FLOAT_EQ(text->CaretAt(1).bottom.x, 15.0f) << "after the A, kerned with the V";
    EXPECT_FLOAT_EQ(text->CaretAt(1).height, 30.0f);

    world->Services().Remove<GlyphMetrics>();
    EXPECT_FLOAT_EQ(text->preferredWidth(), 50.0f) << "back to the headless measure";
}

}  // namespace
}  // namespace snip::test
