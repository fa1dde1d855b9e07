/*
 * Checks where a RectTransform lands on the screen as its anchors, pivot, size, offsets, rotation
 * and scale change. The expected rectangles are in pixels from the lower-left corner and assume a
 * 1080 by 1920 screen. A rect comes either from MakeRect, which pins it to its parent's lower-left
 * corner, or from creating the object and calling SetShape and then SetAnchoredPosition.
 * ExpectRect then compares ScreenRect with the expected numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/ui_fixture.h"

namespace snip::test {
namespace {

// Allows a thousandth of a pixel for float arithmetic. EXPECT rather than ASSERT lets the other
// sides and cases still be reported after a mismatch.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

using RectTransformTest = UiTest;

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectOnTheScreen) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect screen;
    };
    // The pivot lands at the anchor point plus anchoredPosition, and sizeDelta is added to the
    // span between the anchors. For the top bar the width is 1080 + 0, the height 0 + 200, the
    // pivot's y is 1920 - 50 = 1870, and with pivot y at 1 the bottom edge is 1870 - 200 = 1670.
    const Case cases[] = {
        {"centred default",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {490, 910, 100, 100}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}, {10, 20, 200, 50}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 40}, {970, 1860, 100, 40}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 1060, 1880}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {0, 200}, {0, 1670, 1080, 200}},
        {"off-centre pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.25f, 0.75f},
         {100, 0},
         {200, 200},
         {590, 810, 200, 200}},
    };
    for (const Case& c : cases) {
        auto* rt = static_cast<RectTransform*>(
            world->CreateGameObjectWith<RectTransform>(c.name, Root())->transform());
        rt->SetShape(c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(rt->ScreenRect(), c.screen, c.name);
        EXPECT_NEAR(rt->anchoredPosition().x, c.anchoredPosition.x, 1e-3f) << c.name;
        EXPECT_NEAR(rt->anchoredPosition().y, c.anchoredPosition.y, 1e-3f) << c.name;
    }
}

TEST_F(RectTransformTest, ResizingAParentKeepsChildrenOnTheirAnchors) {
    RectTransform* panel = MakeRect("panel", Root(), {100, 100, 400, 400});
    auto* fill =
        static_cast<RectTransform*>(world->CreateGameObjectWith<RectTransform>("fill", panel)->transform());
    fill->SetShape({0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20});
    fill->SetAnchoredPosition({0, 0});
    auto* corner =
        static_cast<RectTransform*>(world->CreateGameObjectWith<RectTransform>("corner", panel)->transform());
    // The pivot sits 5 px inside the panel's upper-right corner. After the resize that corner is
    // (700, 400), so the pivot is at (695, 395) and the lower left at (645, 345).
    corner->SetShape({1, 1}, {1, 1}, {1, 1}, {50, 50});
    corner->SetAnchoredPosition({-5, -5});
    auto* grandchild =
        static_cast<RectTransform*>(world->CreateGameObjectWith<RectTransform>("inner", fill)->transform());
    grandchild->SetShape({0, 0}, {1, 0}, {0.5f, 0}, {0, 10});
    grandchild->SetAnchoredPosition({0, 0});

    // The panel's pivot is its lower left, so it grows from (100, 100); no setter is called on the
    // children afterwards.
    panel->SetSizeDelta({600, 300});

    ExpectRect(fill->ScreenRect(), {110, 110, 580, 280}, "stretched child follows");
    ExpectRect(corner->ScreenRect(), {645, 345, 50, 50}, "corner child keeps its corner");
    ExpectRect(grandchild->ScreenRect(), {110, 110, 580, 10}, "grandchild follows its stretched parent");

    // Moving the pivot keeps the anchored position, so the rect moves around it.
    panel->SetPivot({0.5f, 0.5f});
    // The pivot stays at (100, 100) but is now the middle: 100 - 600 / 2 = -200 and 100 - 300 / 2
    // = -50.
    ExpectRect(panel->ScreenRect(), {-200, -50, 600, 300}, "pivot moved");
    ExpectRect(fill->ScreenRect(), {-190, -40, 580, 280}, "children move with the rect");
}

TEST_F(RectTransformTest, RotationAndScaleReachTheScreenRectAndTheInverseMapping) {
    RectTransform* holder = MakeRect("holder", Root(), {0, 0, 1080, 1920});
    auto* rt = static_cast<RectTransform*>(
        world->CreateGameObjectWith<RectTransform>("turned", holder)->transform());
    rt->SetShape({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
    rt->SetAnchoredPosition({0, 0});
    rt->SetLocalEulerAngles({0, 0, 90});
    ExpectRect(rt->ScreenRect(), {490, 860, 100, 200}, "a quarter turn swaps the sides");

    holder->SetLocalScale({2, 2, 1});
    ExpectRect(rt->ScreenRect(), {980, 1720, 200, 400},
               "a scaled parent scales positions and sizes from its pivot");

    // A point given in local space comes back from the screen unchanged.
    Vector2 local{30, -20};
    // (30, -20) turned by 90 degrees is (20, 30), doubled by the holder is (40, 60), and from the
    // centre at (1080, 1920) the screen point is (1120, 1980).
    Vector2 screen = rt->LocalPointToScreen(local);
    Vector2 back;
    ASSERT_TRUE(rt->ScreenPointToLocalPoint(screen, back));
    EXPECT_NEAR(back.x, local.x, 1e-3f);
    EXPECT_NEAR(back.y, local.y, 1e-3f);
    EXPECT_TRUE(rt->ContainsScreenPoint(screen));
    EXPECT_FALSE(rt->ContainsScreenPoint({540 + 150, 960}));

    // With x scaled to 0, many local points share one screen point, so there is no inverse and the
    // call has to report failure.
    rt->SetLocalScale({0, 1, 1});
    EXPECT_FALSE(rt->ScreenPointToLocalPoint(screen, back)) << "a collapsed rect maps no point";
}

TEST_F(RectTransformTest, LocalPositionAndAnchoredPositionAgree) {
    RectTransform* rt = MakeRect("hand", Root(), {100, 200, 50, 50});
    // A tween moving the local x is seen as a move of the anchored position.
    Vector3 lp = rt->localPosition();
    rt->SetLocalPosition({lp.x + 390, lp.y, lp.z});
    EXPECT_NEAR(rt->anchoredPosition().x, 490, 1e-3f);
    ExpectRect(rt->ScreenRect(), {490, 200, 50, 50}, "moved by its local position");
}

TEST_F(RectTransformTest, OffsetsMoveTheEdgesOfAStretchedRect) {
    auto* rt =
        static_cast<RectTransform*>(world->CreateGameObjectWith<RectTransform>("inset", Root())->transform());
    rt->SetShape({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    rt->SetOffsetMin({40, 100});
    rt->SetOffsetMax({-60, -200});
    // 1080 - 40 - 60 = 980 wide and 1920 - 100 - 200 = 1620 high. Setting the upper-right offset
    // must leave the lower-left edges where they were.
    ExpectRect(rt->ScreenRect(), {40, 100, 980, 1620}, "edges inset");
    EXPECT_NEAR(rt->offsetMin().x, 40, 1e-3f);
    EXPECT_NEAR(rt->offsetMax().y, -200, 1e-3f);
}

TEST_F(RectTransformTest, RootCanvasCoversTheScreenWhereverItsObjectSits) {
    GameObject* holder = Make("scaled holder");
    holder->transform()->SetPosition({300, -50, 7});
    holder->transform()->SetLocalScale({3, 3, 3});
    holder->transform()->SetLocalEulerAngles({0, 0, 30});
    Canvas* nested = MakeCanvas("overlay", 0, holder->transform());
    RectTransform* rt = MakeRect("box", nested->transform(), {100, 100, 200, 100});
    ExpectRect(rt->ScreenRect(), {100, 100, 200, 100}, "placed against the screen, not the holder");
    ExpectRect(nested->rectTransform()->ScreenRect(), {0, 0, 1080, 1920}, "the canvas is the screen");
    EXPECT_NEAR(nested->rectTransform()->position().x, 540, 1e-2f)
        << "world positions of UI are screen pixels";
    // The box has its pivot at its lower left, so its position is that corner, while the canvas
    // reports its middle, 1080 / 2 = 540.
    EXPECT_NEAR(rt->position().x, 100, 1e-2f);
    EXPECT_NEAR(rt->position().y, 100, 1e-2f);
}

TEST_F(RectTransformTest, NonFiniteValuesAreRefused) {
    RectTransform* rt = MakeRect("box", Root(), {10, 10, 20, 20});
    // Both calls pair a bad component with a usable one. The height stays 20 rather than 5 and the
    // y stays 10 rather than 0, so the whole vector is refused.
    rt->SetSizeDelta({NAN, 5});
    rt->SetAnchoredPosition({INFINITY, 0});
    ExpectRect(rt->ScreenRect(), {10, 10, 20, 20}, "unchanged");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "non-finite"));
}

}  // namespace
}  // namespace snip::test
