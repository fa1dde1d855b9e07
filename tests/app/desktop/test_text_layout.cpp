// Text measured and laid out with the real DejaVu Sans metrics: wrapping, hard breaks,
// alignment, mixed sizes, decoration bars and bad UTF-8; and a game label in a world with those
// metrics measuring exactly what is drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/desktop/text_layout.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "tests/engine/ui/ui_fixture.h"

namespace snip::desktop {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fonts = new FontSet(FontSet::FindDejaVuSans()); }
    static void TearDownTestSuite() {
        delete fonts;
        fonts = nullptr;
    }
    void SetUp() override {
        if (fonts->Empty()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    }
    static TextSpan Span(const std::string& text, float size = 40.0f, Color color = Color::White()) {
        TextSpan s;
        s.text = text;
        s.size = size;
        s.color = color;
        return s;
    }
    // The characters of a layout's glyphs, in order (blanks are not glyphs).
    static std::u32string Glyphs(const TextLayout& layout) {
        std::u32string s;
        for (const PlacedGlyph& g : layout.glyphs) s.push_back(static_cast<char32_t>(g.codepoint));
        return s;
    }

    static FontSet* fonts;
};
FontSet* TextLayoutTest::fonts = nullptr;

TEST_F(TextLayoutTest, MeasureScalesWithSizeAndLength) {
    TextLayouter layouter(*fonts);
    const std::vector<TextSpan> one = {Span("Snipwell", 40)};
    const std::vector<TextSpan> twice = {Span("Snipwell", 80)};
    const std::vector<TextSpan> longer = {Span("Snipwell salon", 40)};
    const Vector2 a = layouter.Measure(one), b = layouter.Measure(twice), c = layouter.Measure(longer);
    EXPECT_GT(a.x, 100.0f);
    EXPECT_NEAR(b.x, 2.0f * a.x, a.x * 0.01f);
    EXPECT_NEAR(b.y, 2.0f * a.y, a.y * 0.01f);
    EXPECT_GT(c.x, a.x);
    // One line of DejaVu Sans is a little more than its em size.
    EXPECT_NEAR(a.y, 40.0f * 1.16f, 40.0f * 0.05f);
    // No spans at all measure zero in height too, unlike an empty line between two newlines, which
    // keeps its height.
    EXPECT_EQ(layouter.Measure(std::vector<TextSpan>{}), Vector2(0, 0));
}

TEST_F(TextLayoutTest, WrapKeepsEveryLineInsideTheWidthAndLosesNoLetter) {
    TextLayouter layouter(*fonts);
    // The blanks sit at the end of the first span and the start of the third, so wrapping has to
    // work across span borders and not within one span at a time.
    const std::vector<TextSpan> spans = {Span("Drag the clippers over the hair. "), Span("Short strokes", 40, Color::Red()),
                                         Span(" keep the cut even.")};
    const Rect rect{0, 0, 300, 400};
    const TextLayout layout = layouter.Layout(spans, rect, {});
    ASSERT_GE(layout.lines.size(), 3u);
    for (const TextLine& line : layout.lines) {
        EXPECT_LE(line.width, rect.width + 0.01f);
        EXPECT_GT(line.glyphCount, 0);
    }
    // A letter dropped or doubled at a line break or span border would change this string.
    EXPECT_EQ(Glyphs(layout), U"Dragtheclippersoverthehair.Shortstrokeskeepthecuteven.");
    // Lines stack downwards from the top, a line height apart.
    for (size_t i = 1; i < layout.lines.size(); ++i) {
        // The upper line has the larger baseline, and the gap is the height of the lower line of
        // the pair. Starting at 1 keeps i - 1 from wrapping round.
        EXPECT_NEAR(layout.lines[i - 1].baseline - layout.lines[i].baseline, layout.lines[i].height, 0.01f);
    }
    // Measure agrees with the layout.
    const Vector2 measured = layouter.Measure(spans, rect.width);
    EXPECT_FLOAT_EQ(measured.x, layout.size.x);
    EXPECT_FLOAT_EQ(measured.y, layout.size.y);
}

TEST_F(TextLayoutTest, WordWiderThanTheLineBreaksBetweenLetters) {
    TextLayouter layouter(*fonts);
    const std::vector<TextSpan> spans = {Span("Hairdressingsalon")};
    const TextLayout layout = layouter.Layout(spans, {0, 0, 120, 400}, {});
    ASSERT_GE(layout.lines.size(), 3u);
    for (const TextLine& line : layout.lines) {
        EXPECT_LE(line.width, 120.01f);
        EXPECT_GT(line.glyphCount, 0);
    }
    EXPECT_EQ(Glyphs(layout), U"Hairdressingsalon");
    // A rect narrower than one letter still places each letter once, one per line.
    const TextLayout narrow = layouter.Layout(spans, {0, 0, 1, 400}, {});
    // The word has 17 letters. Each line must accept one letter even though it overflows a width
    // of 1, or the text could not advance.
    EXPECT_EQ(narrow.lines.size(), 17u);
}

TEST_F(TextLayoutTest, NewlinesBreakEvenWithoutWrapping) {
    TextLayouter layouter(*fonts);
    TextBlockStyle style;
    style.wrap = false;
    // Two newlines in a row make three lines: "one", an empty one and the long tail.
    const std::vector<TextSpan> spans = {Span("one\n\nthree with a long tail that would wrap")};
    const TextLayout layout = layouter.Layout(spans, {0, 0, 50, 400}, style);
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[1].glyphCount, 0);
    EXPECT_GT(layout.lines[1].height, 0.0f);  // an empty line keeps its height
    // With wrapping off the rect's width of 50 is no limit, and the tail runs past it.
    EXPECT_GT(layout.lines[2].width, 50.0f);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheRect) {
    TextLayouter layouter(*fonts);
    const std::vector<TextSpan> spans = {Span("PLAY", 56)};
    const Rect rect{100, 200, 400, 300};
    const Vector2 size = layouter.Measure(spans);
    const float ascent = fonts->Get(FontStyle::Regular)->Metrics(56).ascent;
    // The cast relies on the order of TextAnchor: the remainder by 3 picks left, centre or right,
    // and the quotient picks top, middle or bottom. Anchor 5 gives 5 % 3 = 2 and 5 / 3 = 1, so
    // right and middle.
    for (int a = 0; a < 9; ++a) {
        TextBlockStyle style;
        style.alignment = static_cast<TextAnchor>(a);
        const TextLayout layout = layouter.Layout(spans, rect, style);
        ASSERT_EQ(layout.lines.size(), 1u);
        const TextLine& line = layout.lines[0];
        const float expectLeft[3] = {rect.x, rect.x + (rect.width - size.x) / 2, rect.Right() - size.x};
        // These are the tops of the text block. With y running up, a block at the bottom has its
        // top one block height above rect.y, and the baseline lies one ascent below the top.
        const float expectTop[3] = {rect.Top(), rect.Top() - (rect.height - size.y) / 2, rect.y + size.y};
        EXPECT_NEAR(line.left, expectLeft[a % 3], 0.01f) << "anchor " << a;
        EXPECT_NEAR(line.baseline, expectTop[a / 3] - ascent, 0.01f) << "anchor " << a;
    }
}

TEST_F(TextLayoutTest, MixedSizesShareABaselineAndTheLineFitsTheLargest) {
    TextLayouter layouter(*fonts);
    const std::vector<TextSpan> spans = {Span("Snipwell ", 72), Span("salon", 36)};
    const TextLayout layout = layouter.Layout(spans, {0, 0, 1000, 200}, {});
    ASSERT_EQ(layout.lines.size(), 1u);
    // The height is that of the 72 span alone; the smaller span adds nothing.
    EXPECT_NEAR(layout.lines[0].height, layouter.Measure(std::vector<TextSpan>{Span("S", 72)}).y, 0.01f);
    const float baseline = layout.glyphs.front().pen.y;
    for (const PlacedGlyph& g : layout.glyphs) EXPECT_FLOAT_EQ(g.pen.y, baseline);
    EXPECT_FLOAT_EQ(layout.glyphs.back().size, 36.0f);
    // Each glyph carries the zero-based index of its span, which leads back to that span's style.
    EXPECT_EQ(layout.glyphs.back().span, 1);
}

TEST_F(TextLayoutTest, UnderlineAndStrikethroughSpanTheirRun) {
    TextLayouter layouter(*fonts);
    TextSpan plain = Span("plain ");
    TextSpan marked = Span("marked", 40, Color::Red());
    marked.underline = true;
    marked.strikethrough = true;
    const std::vector<TextSpan> spans = {plain, marked};
    const TextLayout layout = layouter.Layout(spans, {0, 0, 1000, 100}, {});
    ASSERT_EQ(layout.bars.size(), 2u);
    // Index 5 because the five letters of "plain" are glyphs 0 to 4 and the blank after them has
    // none. The bars must start here, not under the blank.
    const float start = layout.glyphs[5].pen.x;  // the "m"
    for (const TextBar& bar : layout.bars) {
        EXPECT_NEAR(bar.rect.x, start, 0.01f);
        EXPECT_NEAR(bar.rect.Right(), layout.lines[0].left + layout.lines[0].width, 0.01f);
        EXPECT_EQ(bar.color, Color::Red());
    }
    // The underline comes first in the list and the strikethrough second; these two checks depend
    // on that order.
    EXPECT_LT(layout.bars[0].rect.y, layout.lines[0].baseline);  // underline below the baseline
    EXPECT_GT(layout.bars[1].rect.y, layout.lines[0].baseline);  // strikethrough above it
}

TEST_F(TextLayoutTest, BadSpansAreSkippedOrShownWithAReplacement) {
    // The capture starts before the layout runs, so the warnings raised on the way are recorded.
    LogCapture log;
    TextLayouter layouter(*fonts);
    // The literal is split because a hex escape takes every hex digit that follows, and "\xffd"
    // would swallow the d. The first span has size 0 and leaves no glyph at all.
    const std::vector<TextSpan> spans = {Span("ab", 0.0f), Span("c\xff" "d", 40)};
    const TextLayout layout = layouter.Layout(spans, {0, 0, 500, 100}, {});
    EXPECT_EQ(Glyphs(layout), U"c\uFFFDd");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "malformed UTF-8"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "size 0"));
}

// The engine's caret over spans laid out with the fonts' metrics, as a label asks for it.
snip::TextCaret CaretOf(const TextLayouter& layouter, const std::vector<TextSpan>& spans, const Rect& rect,
                        const TextBlockStyle& style, int index, float emptySize) {
    snip::RichText rich;
    for (const TextSpan& span : spans) {
        snip::TextRun run;
        run.text = span.text;
        run.fontSize = span.size;
        rich.runs.push_back(run);
    }
    snip::TextLayoutSettings settings;
    settings.rect = {rect.x, rect.y, rect.width, rect.height};
    settings.alignment = style.alignment;
    settings.wrap = style.wrap;
    settings.baseFontSize = emptySize;
    return snip::CaretAt(snip::LayOutText(rich, settings, layouter.Metrics()), index, settings, layouter.Metrics());
}

// The caret before each character stands at that glyph's pen, after the last at the line's
// end, after a trailing blank past it; in any alignment, and on the line it belongs to.
TEST_F(TextLayoutTest, CaretStandsWhereTheGlyphsAre) {
    TextLayouter layouter(*fonts);
    const Rect rect{100, 200, 600, 80};
    for (TextAnchor anchor : {TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
        TextBlockStyle style;
        style.alignment = anchor;
        style.wrap = false;
        const std::vector<TextSpan> spans = {Span("me@Wave"), Span(".io", 30)};
        const TextLayout layout = layouter.Layout(spans, rect, style);
        ASSERT_EQ(layout.glyphs.size(), 10u);
        for (int i = 0; i < 10; ++i) {
            const snip::TextCaret c = CaretOf(layouter, spans, rect, style, i, 40);
            EXPECT_NEAR(c.bottom.x, layout.glyphs[static_cast<size_t>(i)].pen.x, 1e-3f) << i;
            EXPECT_LT(c.bottom.y, layout.lines[0].baseline);
            EXPECT_GT(c.bottom.y + c.height, layout.lines[0].baseline + 30.0f);
        }
        const TextLine& line = layout.lines[0];
        EXPECT_NEAR(CaretOf(layouter, spans, rect, style, 10, 40).bottom.x, line.left + line.width, 1e-3f);
        EXPECT_NEAR(CaretOf(layouter, spans, rect, style, 99, 40).bottom.x, line.left + line.width, 1e-3f);
    }
    TextBlockStyle left;
    left.alignment = TextAnchor::UpperLeft;
    const std::vector<TextSpan> blank = {Span("ab ")};
    EXPECT_GT(CaretOf(layouter, blank, rect, left, 3, 40).bottom.x, CaretOf(layouter, blank, rect, left, 2, 40).bottom.x + 5);
    // Wrapped: the first character of the second line starts at the rect's left, a line lower.
    const std::vector<TextSpan> two = {Span("one\ntwo")};
    const snip::TextCaret first = CaretOf(layouter, two, rect, left, 0, 40);
    const snip::TextCaret second = CaretOf(layouter, two, rect, left, 4, 40);
    EXPECT_EQ(second.bottom.x, rect.x);
    EXPECT_LT(second.bottom.y, first.bottom.y - 30.0f);
    // Without text: where the first character would start, as tall as a line of that size.
    for (TextAnchor anchor : {TextAnchor::MiddleLeft, TextAnchor::MiddleCenter}) {
        TextBlockStyle style;
        style.alignment = anchor;
        const snip::TextCaret empty = CaretOf(layouter, std::vector<TextSpan>{}, rect, style, 0, 40);
        EXPECT_NEAR(empty.bottom.x, anchor == TextAnchor::MiddleLeft ? rect.x : rect.Center().x, 1e-3f);
        EXPECT_NEAR(empty.bottom.y + empty.height * 0.5f, rect.Center().y, 6.0f);
        EXPECT_NEAR(empty.height, 40.0f * 1.16f, 40.0f * 0.1f);
    }
}

// A game label in a world that has the fonts' metrics: the renderer draws its runs where the
// label's own layout puts them, so a link tapped after a wrapped paragraph is found where its
// letters are drawn, its height is the drawn lines', and its caret stands at the drawn pens.
class LabelOfTheFontsTest : public snip::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        fonts = FontSet::FindDejaVuSans();
        if (fonts.Empty()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
        world->Services().Set<snip::GlyphMetrics>(std::make_shared<FontSetMetrics>(fonts));
    }
    // The label's runs as the player hands them to the renderer (scale 1, at its screen rect).
    static std::vector<TextSpan> SpansOf(const snip::Text& label) {
        std::vector<TextSpan> spans;
        for (const snip::TextRun& run : label.Parsed().runs) {
            TextSpan s;
            s.text = run.text;
            s.size = run.fontSize;
            s.bold = run.bold;
            s.italic = run.italic;
            spans.push_back(s);
        }
        return spans;
    }
    FontSet fonts;
};

TEST_F(LabelOfTheFontsTest, ItMeasuresWhatIsDrawn) {
    auto* label = MakeRect("label", Root(), {100, 100, 420, 400})->gameObject()->AddComponent<snip::Text>();
    label->fontSize = 36.0f;
    // Wide letters: the font draws them far wider than the headless half an em.
    label->text = "MMM WWW mmm www MMM WWW mmm www MMM WWW: <link=\"more\"><b>Learn more</b></link>";
    const snip::TextLayout& measured = label->Layout();
    const TextLayout drawn = TextLayouter(fonts).Layout(SpansOf(*label), {100, 100, 420, 400}, {});
    ASSERT_GE(drawn.lines.size(), 4u) << "the paragraph wraps";
    ASSERT_EQ(measured.lines.size(), drawn.lines.size());
    size_t next = 0;
    for (const snip::TextGlyph& g : measured.glyphs) {
        if (g.blank) continue;
        ASSERT_LT(next, drawn.glyphs.size());
        const PlacedGlyph& d = drawn.glyphs[next++];
        EXPECT_EQ(g.codepoint, d.codepoint);
        // The label's pivot is its lower left corner, at (100, 100) on the screen.
        EXPECT_NEAR(g.box.x + 100.0f, d.pen.x, 1e-3f);
        EXPECT_NEAR(measured.lines[static_cast<size_t>(g.line)].baseline + 100.0f, d.pen.y, 1e-3f);
    }
    EXPECT_EQ(next, drawn.glyphs.size());
    EXPECT_NEAR(label->preferredHeight(), drawn.size.y, 1e-3f);

    // The middle of the drawn "Learn", and the place the headless measure would have put it.
    const PlacedGlyph& l = drawn.glyphs[drawn.glyphs.size() - 9];
    ASSERT_EQ(l.codepoint, U'L');
    const snip::Vector2 onTheWord{l.pen.x + 40.0f, l.pen.y + 10.0f};
    ASSERT_TRUE(label->FindIntersectingLink(onTheWord).has_value());
    EXPECT_EQ(label->FindIntersectingLink(onTheWord)->id, "more");
    world->Services().Remove<snip::GlyphMetrics>();
    EXPECT_FALSE(label->FindIntersectingLink(onTheWord).has_value()) << "the narrower measure puts it elsewhere";

    world->Services().Set<snip::GlyphMetrics>(std::make_shared<FontSetMetrics>(fonts));
    const std::vector<TextSpan> spans = SpansOf(*label);
    for (int i : {0, 5, 40}) {
        const snip::TextCaret c = label->CaretAt(i);
        EXPECT_NEAR(c.bottom.x + 100.0f, CaretOf(TextLayouter(fonts), spans, {100, 100, 420, 400}, {}, i, 36).bottom.x, 1e-3f) << i;
    }
}

TEST(TextLayoutNoFont, MeasuresNothingAndSaysWhy) {
    LogCapture log;
    // A default FontSet holds no font. Both calls must cope with that and return empty results
    // instead of failing.
    FontSet empty;
    TextLayouter layouter(empty);
    TextSpan s;
    s.text = "hello";
    const std::vector<TextSpan> spans = {s};
    EXPECT_EQ(layouter.Measure(spans), Vector2(0, 0));
    EXPECT_TRUE(layouter.Layout(spans, {0, 0, 100, 100}, {}).glyphs.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no font"));
}

TEST(TextLayoutNoFont, MissingFontFileIsAWarning) {
    LogCapture log;
    EXPECT_EQ(Font::LoadFile("/nonexistent/font.ttf"), nullptr);
    const std::vector<uint8_t> junk = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(Font::FromBytes(junk, "junk"), nullptr);
    EXPECT_EQ(Font::FromBytes({}, "nothing"), nullptr);
    // Each of the three failed loads, a missing file, junk bytes and no bytes, logs exactly one
    // message.
    EXPECT_EQ(log.Count("Font:"), 3);
}

}  // namespace
}  // namespace snip::desktop
