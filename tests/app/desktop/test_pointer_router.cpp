// Mouse and finger events become engine pointers: ids, letterbox bars, drags that leave the
// game area, and focus loss. Read back through the real InputQueue, as the game sees them.
#include <gtest/gtest.h>

#include <optional>

#include "app/desktop/pointer_router.h"

namespace snip::desktop {
namespace {

// A 1280 x 1280 window: the game area is 720 x 1280 at x = 280, 1.5 logical pixels per pixel.
class PointerRouterTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no held pointer or queued event carries
    // over from one test to the next.
    void SetUp() override { router.SetLetterbox(Letterbox::Fit(1280, 1280)); }

    // Each call advances the input by one frame and overwrites the frame returned before. Where a
    // test calls it decides which events share a frame.
    InputFrame& Frame() {
        queue.BuildFrame(frame);
        return frame;
    }
    // Searches the frame built last, so Frame() has to run first. Tests assert that a touch was
    // found before they dereference it.
    std::optional<Touch> TouchOf(int pointer) const {
        for (const Touch& t : frame.touches) {
            if (t.fingerId == pointer) return t;
        }
        return std::nullopt;
    }

    // Raw finger ids lie far from the pointer ids 0 and 1 that the router hands out, so mixing up
    // the two kinds would fail a check.
    static constexpr int64_t kFingerA = 11, kFingerB = 22, kFingerC = 33;
    PointerRouter router;
    InputQueue queue;
    InputFrame frame;
};

TEST_F(PointerRouterTest, MouseClickArrivesAsPointerZeroInLogicalPixels) {
    // x is (640 - 280) * 1.5 = 540 and y is 1920 - 640 * 1.5 = 960.
    router.Press(PointerRouter::kMouse, {640, 640}, queue);
    ASSERT_TRUE(Frame().mouseDown[0]);
    EXPECT_FLOAT_EQ(frame.mousePosition.x, 540.0f);
    EXPECT_FLOAT_EQ(frame.mousePosition.y, 960.0f);

    router.Move(PointerRouter::kMouse, {700, 600}, queue);
    Frame();
    ASSERT_TRUE(TouchOf(0));
    EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Moved);
    // The window move of 60 right and 40 up becomes 90 and 60. The y delta is positive because
    // logical y runs up.
    EXPECT_FLOAT_EQ(TouchOf(0)->deltaPosition.x, 90.0f);
    EXPECT_FLOAT_EQ(TouchOf(0)->deltaPosition.y, 60.0f);

    router.Release(PointerRouter::kMouse, {700, 600}, queue);
    EXPECT_TRUE(Frame().mouseUp[0]);
    EXPECT_EQ(router.HeldCount(), 0);
}

TEST_F(PointerRouterTest, PressInABarIsIgnoredAndSoIsItsRelease) {
    router.Press(PointerRouter::kMouse, {100, 640}, queue);  // left bar
    router.Press(kFingerA, {1200, 640}, queue);              // right bar
    Frame();
    EXPECT_FALSE(frame.mouseDown[0]);
    EXPECT_TRUE(frame.touches.empty());
    // Both releases land inside the game area, so only the refused press can be what keeps them
    // from the queue.
    router.Release(PointerRouter::kMouse, {640, 640}, queue);
    router.Release(kFingerA, {640, 640}, queue);
    Frame();
    EXPECT_FALSE(frame.mouseUp[0]);
    EXPECT_TRUE(frame.touches.empty());
}

TEST_F(PointerRouterTest, DragIntoABarIsClampedAndStillEnds) {
    router.Press(kFingerA, {400, 640}, queue);
    Frame();
    // x = (20 - 280) * 1.5 = -390, held at 0. A drag that began in the area stays alive when it
    // leaves it.
    router.Move(kFingerA, {20, 640}, queue);
    Frame();
    ASSERT_TRUE(TouchOf(0));
    EXPECT_FLOAT_EQ(TouchOf(0)->position.x, 0.0f);
    // x = (1270 - 280) * 1.5 = 1485 is cut to 1080, and y = 1920 - 1279 * 1.5 = 1.5.
    router.Release(kFingerA, {1270, 1279}, queue);
    Frame();
    ASSERT_TRUE(TouchOf(0));
    EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(TouchOf(0)->position.x, 1080.0f);
    EXPECT_NEAR(TouchOf(0)->position.y, 1.5f, 1e-3f);
}

TEST_F(PointerRouterTest, FingersTakeTheSmallestFreePointerId) {
    // Ids are given out at the press itself, so they can be checked without building a frame.
    router.Press(kFingerA, {400, 400}, queue);
    router.Press(kFingerB, {500, 500}, queue);
    EXPECT_EQ(router.PointerOf(kFingerA), 0);
    EXPECT_EQ(router.PointerOf(kFingerB), 1);
    router.Release(kFingerA, {400, 400}, queue);
    router.Press(kFingerC, {600, 600}, queue);
    EXPECT_EQ(router.PointerOf(kFingerC), 0);  // the first finger's id is free again
    EXPECT_EQ(router.PointerOf(kFingerB), 1);
    // Pressing a finger that is already down changes nothing.
    router.Press(kFingerB, {700, 700}, queue);
    EXPECT_EQ(router.HeldCount(), 2);
}

TEST_F(PointerRouterTest, MouseGivesWayToAFingerOnPointerZero) {
    // The finger must press first here: it takes pointer 0, the only id the mouse uses, and the
    // mouse press is then refused. With the mouse first, as in the ReleaseAll test, the finger
    // gets 1 instead.
    router.Press(kFingerA, {400, 400}, queue);
    router.Press(PointerRouter::kMouse, {500, 500}, queue);
    router.Move(PointerRouter::kMouse, {600, 600}, queue);
    EXPECT_EQ(router.PointerOf(PointerRouter::kMouse), -1);
    Frame();
    ASSERT_EQ(frame.touches.size(), 1u);
    // The mouse position is the finger's, not the hovering mouse's.
    EXPECT_FLOAT_EQ(frame.mousePosition.x, (400.0f - 280.0f) * 1.5f);
}

TEST_F(PointerRouterTest, HoveringMouseMovesTheMousePosition) {
    // Without a press the move sets only the mouse position and creates no touch; y is 1920 - 1000
    // * 1.5 = 420.
    router.Move(PointerRouter::kMouse, {640, 1000}, queue);
    Frame();
    EXPECT_TRUE(frame.touches.empty());
    EXPECT_FLOAT_EQ(frame.mousePosition.x, 540.0f);
    EXPECT_FLOAT_EQ(frame.mousePosition.y, 420.0f);
}

TEST_F(PointerRouterTest, ReleaseAllEndsEveryHeldPointerWhereItLastWas) {
    router.Press(PointerRouter::kMouse, {400, 400}, queue);
    router.Press(kFingerA, {500, 500}, queue);
    router.Move(kFingerA, {520, 500}, queue);
    // This frame uses up the Began phases. Without it the releases would wait for a later frame
    // and the Ended checks would fail.
    Frame();
    router.ReleaseAll(queue);
    Frame();
    ASSERT_EQ(frame.touches.size(), 2u);
    for (const Touch& t : frame.touches) EXPECT_EQ(t.phase, TouchPhase::Ended);
    // ReleaseAll gets no coordinates, so the router supplies the last moved position: 360, not the
    // 330 of the press.
    EXPECT_FLOAT_EQ(TouchOf(1)->position.x, (520.0f - 280.0f) * 1.5f);
    EXPECT_EQ(router.HeldCount(), 0);
}

TEST_F(PointerRouterTest, MinimisedWindowStillReleasesHeldPointers) {
    router.Press(kFingerA, {400, 400}, queue);
    // The finger is still held when the area shrinks to nothing. Its later release has no point to
    // map, so the position from the press, (400 - 280) * 1.5 = 180, has to be kept.
    router.SetLetterbox(Letterbox::Fit(0, 0));
    router.Press(kFingerB, {400, 400}, queue);  // nothing to touch
    router.Release(kFingerA, {0, 0}, queue);
    Frame();
    // One touch, not two: the second finger pressed with no area to hit and never got a pointer.
    ASSERT_EQ(frame.touches.size(), 1u);
    EXPECT_EQ(frame.touches[0].phase, TouchPhase::Began);  // one phase change per frame
    Frame();
    ASSERT_EQ(frame.touches.size(), 1u);
    EXPECT_EQ(frame.touches[0].phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(frame.touches[0].position.x, 180.0f);  // where it was last seen
}

}  // namespace
}  // namespace snip::desktop
