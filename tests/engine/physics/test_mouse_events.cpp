/*
 * Drives a simulated pointer over a collider and checks which mouse callbacks are heard, and in
 * what order. The fixture sets up a camera tagged MainCamera and a box with a Tappable on it; the
 * tests then steer the pointer with Press, Move and Release. Each pointer call is followed by a
 * Tick before anything is checked. The callbacks append to one list, so comparing that list checks
 * order and count together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/mouse_listener.h"
#include "engine/render/camera.h"
#include "tests/engine/physics/physics_fixture.h"

namespace snip::test {
namespace {

class Tappable : public Behaviour, public MouseListener {
  public:
    std::vector<std::string> heard;
    void OnMouseDown() override { heard.push_back("down"); }
    void OnMouseDrag() override { heard.push_back("drag"); }
    void OnMouseUp() override { heard.push_back("up"); }
    void OnMouseUpAsButton() override { heard.push_back("button"); }
};

class MouseEventsTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        GameObject* cam = Make("camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        GameObject* sofa = At("sofa", {0, 0, 5});
        sofa->AddComponent<BoxCollider>();
        tappable = sofa->AddComponent<Tappable>();
    }
    const Vector2 onSofa{540, 960};
    const Vector2 offSofa{100, 100};
    Tappable* tappable = nullptr;
};

TEST_F(MouseEventsTest, PressDragAndReleaseOverTheCollider) {
    Press(onSofa);
    Tick();
    EXPECT_EQ(tappable->heard, std::vector<std::string>{"down"});
    // Holding still counts as a drag: this frame gives the first "drag" without any movement, and
    // the frame after Move gives the second although the pointer has left the collider.
    Tick();
    Move(offSofa);
    Tick();
    Release(offSofa);
    Tick();
    EXPECT_EQ(tappable->heard, (std::vector<std::string>{"down", "drag", "drag", "up"}))
        << "released away from the collider: no button tap";
    tappable->heard.clear();
    Press(onSofa);
    Tick();
    Release(onSofa);
    Tick();
    EXPECT_EQ(tappable->heard, (std::vector<std::string>{"down", "up", "button"}));
}

TEST_F(MouseEventsTest, WhoHearsNothing) {
    struct Case {
        const char* what;
        Vector2 press, release;
        int layer;
        bool listenerEnabled;
    };
    const Case cases[] = {
        {"pressed beside it, released on it", {100, 100}, {540, 960}, 0, true},
        {"on the Ignore Raycast layer", {540, 960}, {540, 960}, 2, true},
        {"listener disabled", {540, 960}, {540, 960}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tappable->heard.clear();
        tappable->gameObject()->layer = c.layer;
        tappable->SetEnabled(c.listenerEnabled);
        Press(c.press);
        // The button is held for two frames so that a press taken up by mistake would show as a
        // drag as well as a down.
        Tick(2);
        Release(c.release);
        Tick();
        EXPECT_TRUE(tappable->heard.empty()) << testing::PrintToString(tappable->heard);
    }
}

}  // namespace
}  // namespace snip::test
