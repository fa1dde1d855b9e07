// The logical screen fitted into windows of every shape, and window points mapped back to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>

#include "app/desktop/letterbox.h"

namespace snip::desktop {
namespace {

// Two tables drive two parameterised tests of one mapping between window pixels and a 1080 x 1920
// logical screen. The first checks that Fit turns a window size into a centred box of whole
// pixels, and that GlViewportY gives the same box counted from the bottom. The second fits a box
// first, then sends a window point through ToLogical, which scales it, flips y and clamps it to
// the logical screen, and for inside points back through ToWindow. Rows are filled by position, so
// the field order of both case structs matters.
struct FitCase {
    int windowWidth, windowHeight;
    int x, y, width, height;
};
// GoogleTest finds PrintTo through the argument's namespace, so a failing row prints as 800x1000
// rather than as raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.windowWidth << "x" << c.windowHeight; }

class LetterboxFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFit, CentresTheLargestAreaOfTheLogicalAspect) {
    const FitCase c = GetParam();
    const Letterbox box = Letterbox::Fit(c.windowWidth, c.windowHeight);
    EXPECT_EQ(box.x, c.x);
    EXPECT_EQ(box.y, c.y);
    EXPECT_EQ(box.width, c.width);
    EXPECT_EQ(box.height, c.height);
    // Rounding must not push the box past the window: for 800 x 1000, 118 + 563 = 681 fits in 800.
    // The max with 0 treats a negative window size as empty.
    EXPECT_LE(box.x + box.width, std::max(c.windowWidth, 0));
    EXPECT_LE(box.y + box.height, std::max(c.windowHeight, 0));
    // GL counts from the bottom: the bar below is as tall as the window minus area and top bar.
    EXPECT_EQ(box.GlViewportY(), std::max(c.windowHeight, 0) - c.y - c.height);
}

// For 800 x 1000 the width is 1000 * 1080 / 1920 = 562.5, rounded up to 563, and the left bar is
// (800 - 563) / 2 = 118.5, cut to 118. At 1 x 1 the width 0.5625 rounds to 1, so the area does not
// vanish.
INSTANTIATE_TEST_SUITE_P(Windows, LetterboxFit,
                         ::testing::Values(FitCase{1080, 1920, 0, 0, 1080, 1920},  // native
                                           FitCase{720, 1280, 0, 0, 720, 1280},    // default window
                                           FitCase{2160, 3840, 0, 0, 2160, 3840},  // twice as large
                                           FitCase{1280, 1280, 280, 0, 720, 1280}, // wide: bars left and right
                                           FitCase{720, 1600, 0, 160, 720, 1280},  // tall: bars above and below
                                           FitCase{800, 1000, 118, 0, 563, 1000},  // half-pixel fit rounds
                                           FitCase{721, 1280, 0, 0, 720, 1280},    // one spare column
                                           FitCase{1, 1, 0, 0, 1, 1},
                                           FitCase{0, 0, 0, 0, 0, 0},              // minimised
                                           FitCase{-5, 300, 0, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<FitCase>& param) {
                             // Test names take no minus sign, so a width of -5 is spelled out and
                             // the row is named minus5x300.
                             const auto size = [](int v) { return v < 0 ? "minus" + std::to_string(-v) : std::to_string(v); };
                             return size(param.param.windowWidth) + "x" + size(param.param.windowHeight);
                         });

struct MapCase {
    const char* name;
    int windowWidth, windowHeight;
    Vector2 window;
    Vector2 logical;
    bool inside;
};
void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

class LetterboxMap : public ::testing::TestWithParam<MapCase> {};

TEST_P(LetterboxMap, WindowPointBecomesLogicalPoint) {
    const MapCase c = GetParam();
    const Letterbox box = Letterbox::Fit(c.windowWidth, c.windowHeight);
    const LogicalPoint p = box.ToLogical(c.window);
    // The area includes its left and top edges but not its right: x = 0 is inside a 720 wide
    // window, x = 720 is not.
    EXPECT_EQ(p.inside, c.inside) << c.name;
    EXPECT_NEAR(p.position.x, c.logical.x, 0.01f) << c.name;
    EXPECT_NEAR(p.position.y, c.logical.y, 0.01f) << c.name;
    // Clamping loses the original point, so only inside points can make the round trip. In the
    // 1280 square, (100, 320) gives x = (100 - 280) * 1.5 = -270, clamped to 0, which would map
    // back to x = 280.
    if (c.inside) {
        const Vector2 back = box.ToWindow(p.position);
        EXPECT_NEAR(back.x, c.window.x, 0.01f) << c.name;
        EXPECT_NEAR(back.y, c.window.y, 0.01f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, LetterboxMap,
    ::testing::Values(
        // Window y runs down, logical y runs up.
        MapCase{"top-left corner", 720, 1280, {0, 0}, {0, 1920}, true},
        MapCase{"centre", 720, 1280, {360, 640}, {540, 960}, true},
        MapCase{"near bottom-right", 720, 1280, {719.5f, 1279.5f}, {1079.25f, 0.75f}, true},
        MapCase{"right edge is outside", 720, 1280, {720, 640}, {1080, 960}, false},
        MapCase{"native scale", 1080, 1920, {100.5f, 200.5f}, {100.5f, 1719.5f}, true},
        MapCase{"wide window, game area", 1280, 1280, {640, 640}, {540, 960}, true},
        MapCase{"wide window, left bar clamps to the left edge", 1280, 1280, {100, 320}, {0, 1440}, false},
        MapCase{"wide window, right bar clamps to the right edge", 1280, 1280, {1200, 960}, {1080, 480}, false},
        MapCase{"tall window, top bar clamps to the top", 720, 1600, {360, 50}, {540, 1920}, false},
        MapCase{"tall window, bottom bar clamps to the bottom", 720, 1600, {180, 1500}, {270, 0}, false},
        MapCase{"tall window, just inside the area", 720, 1600, {360, 160}, {540, 1920}, true},
        MapCase{"minimised window maps nothing", 0, 0, {10, 10}, {0, 0}, false}),
    [](const ::testing::TestParamInfo<MapCase>& param) {
        std::string n = param.param.name;
        for (char& ch : n) {
            // The cast keeps isalnum defined for negative char values. Each other character
            // becomes its own underscore, so rows must still differ in their letters or digits, or
            // in where the underscores fall.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n;
    });

}  // namespace
}  // namespace snip::desktop
