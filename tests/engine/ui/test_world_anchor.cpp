#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/world_anchor.h"
#include "tests/engine/ui/ui_fixture.h"

namespace snip::test {
namespace {

// Moves its object along x in Update, as a game object walking about would.
class Walker : public Behaviour {
  public:
    float speed = 0.0f;
    void Update() override { transform()->SetPosition(transform()->position() + Vector3(speed * Time::deltaTime(), 0, 0)); }
};

// Moves its camera in LateUpdate, as a camera that follows something does.
class LatePan : public Behaviour {
  public:
    float speed = 0.0f;
    void LateUpdate() override { transform()->SetPosition(transform()->position() + Vector3(speed * Time::deltaTime(), 0, 0)); }
};

class WorldAnchorTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* cam = Make("MainCamera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        target = Make("Station")->transform();
        target->SetPosition({0, 0, 10});
    }

    /// A 200 x 40 bar with its pivot at its centre, anchored over `follow`.
    WorldAnchor* MakeBar(const std::string& name, Transform* follow, Transform* parent = nullptr) {
        Image* bar = MakeImage(name, parent ? parent : Root(), {0, 0, 200, 40});
        auto* rt = static_cast<RectTransform*>(bar->transform());
        rt->SetPivot({0.5f, 0.5f});
        auto* a = bar->gameObject()->AddComponent<WorldAnchor>();
        a->target = follow;
        return a;
    }
    static Vector2 Centre(WorldAnchor* a) { return static_cast<RectTransform*>(a->transform())->ScreenRect().center(); }
    Vector2 Projected(Vector3 point) const { return Vector2(camera->WorldToScreenPoint(point)); }
    bool Drawn(WorldAnchor* a) {
        for (const UIDrawItem& item : Events().DrawList())
            if (item.graphic->gameObject() == a->gameObject()) return true;
        return false;
    }

    Camera* camera = nullptr;
    Transform* target = nullptr;
};

// The bar stays over a target that walks in Update while the camera pans in LateUpdate: placed
// after both, it sits on the target's projection in the same frame, every frame.
TEST_F(WorldAnchorTest, StaysOverAMovingTargetWhileTheCameraPans) {
    WorldAnchor* a = MakeBar("Bar", target);
    a->worldOffset = {0, 2, 0};
    a->screenOffset = {0, 30};
    target->gameObject()->AddComponent<Walker>()->speed = 1.0f;
    camera->gameObject()->AddComponent<LatePan>()->speed = -0.5f;
    for (int frame = 0; frame < 90; ++frame) {
        Tick();
        const Vector2 expected = Projected(target->position() + Vector3(0, 2, 0)) + Vector2(0, 30);
        ASSERT_NEAR(Centre(a).x, expected.x, 1e-2f) << "frame " << frame;
        ASSERT_NEAR(Centre(a).y, expected.y, 1e-2f) << "frame " << frame;
        ASSERT_TRUE(a->isVisible());
    }
    // It moved over the frames: the projection is not standing still.
    EXPECT_GT(Centre(a).x, 540.0f + 100.0f);
}

// Behind the camera, or wholly off the screen, the bar is neither drawn nor hit (a tap there
// reaches the world); back in view it is both again. A bar half over the edge still shows.
TEST_F(WorldAnchorTest, HidesBehindTheCameraAndOffScreen) {
    WorldAnchor* a = MakeBar("Bar", target);
    auto* button = a->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    Tick();
    ASSERT_TRUE(a->isVisible());
    ASSERT_TRUE(Drawn(a));
    const Vector2 at = Centre(a);
    Tap(at);
    EXPECT_EQ(clicks, 1) << "an anchored control is pressed like any other";

    struct Case {
        const char* what;
        Vector3 position;
        bool visible;
    };
    // Camera at the origin looking along +z; at 10 m the half width seen is about 3.25 m.
    const Case cases[] = {
        {"behind the camera", {0, 0, -10}, false},
        {"in the camera's plane", {0, 0, 0}, false},
        {"far off to the right", {20, 0, 10}, false},
        {"centre just past the left edge, bar overlapping it", {-3.4f, 0, 10}, true},
        {"in front again", {1, 1, 10}, true},
    };
    for (const Case& c : cases) {
        target->SetPosition(c.position);
        Tick();
        EXPECT_EQ(a->isVisible(), c.visible) << c.what;
        EXPECT_EQ(Drawn(a), c.visible) << c.what;
        const Vector2 p = Centre(a);
        const bool onScreen = p.x >= 0 && p.x <= 1080 && p.y >= 0 && p.y <= 1920;
        if (!c.visible && onScreen) {
            EXPECT_FALSE(Events().RaycastTop(p).isValid()) << c.what;
        }
    }
    // Hidden while behind: a tap where it last was does not click it.
    target->SetPosition({0, 0, -10});
    Tick();
    Tap(at);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Events().RaycastTop(at).isValid());
}

// The projection lands the pivot on the point whatever the parent: a scaled, moved panel.
TEST_F(WorldAnchorTest, PlacesUnderAMovedAndScaledParent) {
    RectTransform* panel = MakeRect("Panel", Root(), {300, 500, 400, 400});
    panel->SetLocalScale({0.5f, 2.0f, 1.0f});
    WorldAnchor* a = MakeBar("Bar", target, panel);
    target->SetPosition({1.2f, -0.7f, 6});
    Tick();
    const Vector2 expected = Projected(target->position());
    EXPECT_NEAR(Centre(a).x, expected.x, 1e-2f);
    EXPECT_NEAR(Centre(a).y, expected.y, 1e-2f);
}

// Overlapping anchored bars draw far to near whatever their order in the hierarchy, and the
// nearest takes the tap.
TEST_F(WorldAnchorTest, NearerBarsDrawOverFartherOnes) {
    Transform* near = Make("Near")->transform();
    Transform* far = Make("Far")->transform();
    WorldAnchor* nearBar = MakeBar("NearBar", near);
    WorldAnchor* farBar = MakeBar("FarBar", far);
    auto order = [&] {
        std::vector<std::string> names;
        for (const UIDrawItem& item : Events().DrawList()) names.push_back(item.graphic->gameObject()->name);
        return names;
    };
    near->SetPosition({0, 0, 4});
    far->SetPosition({0, 0, 12});
    Tick();
    EXPECT_EQ(order(), (std::vector<std::string>{"FarBar", "NearBar"}));
    EXPECT_EQ(Events().RaycastTop(Centre(nearBar)).gameObject.Get(), nearBar->gameObject());
    // They swap places in depth: the drawing follows.
    near->SetPosition({0, 0, 20});
    Tick();
    EXPECT_EQ(order(), (std::vector<std::string>{"NearBar", "FarBar"}));
    EXPECT_EQ(Events().RaycastTop(Centre(farBar)).gameObject.Get(), farBar->gameObject());
}

// The camera is the one given, else the main camera; without a target or a camera the bar hides.
TEST_F(WorldAnchorTest, UsesTheGivenCameraAndHidesWithoutOne) {
    GameObject* side = Make("SideCamera");
    auto* sideCamera = side->AddComponent<Camera>();
    side->transform()->SetPosition({5, 0, 10});
    side->transform()->SetRotation(math::Euler(0, -90, 0));
    WorldAnchor* a = MakeBar("Bar", target);
    a->camera = sideCamera;
    Tick();
    ASSERT_TRUE(a->isVisible());
    EXPECT_NEAR(Centre(a).x, Vector2(sideCamera->WorldToScreenPoint(target->position())).x, 1e-2f);
    EXPECT_NEAR(a->screenPoint().z, 5.0f, 1e-3f);

    // Destruction is deferred to the end of the frame: the frame after sees it gone.
    world->Destroy(side);
    Tick(2);
    EXPECT_TRUE(a->isVisible()) << "a destroyed camera gives way to the main camera";
    EXPECT_NEAR(a->screenPoint().z, 10.0f, 1e-3f);

    world->Destroy(camera->gameObject());
    Tick(2);
    EXPECT_FALSE(a->isVisible()) << "no camera at all";

    GameObject* cam = Make("MainCamera2");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    Tick();
    EXPECT_TRUE(a->isVisible());
    world->Destroy(target->gameObject());
    Tick(2);
    EXPECT_FALSE(a->isVisible()) << "the target is gone";
    EXPECT_FALSE(Drawn(a));
}

// Children of an anchored rect hide with it; an anchor that is switched off leaves its rect
// where it was, drawn as plain UI.
TEST_F(WorldAnchorTest, ChildrenHideWithTheAnchorAndADisabledAnchorLeavesItsRect) {
    WorldAnchor* a = MakeBar("Bar", target);
    Image* label = MakeImage("Label", a->transform(), {0, 0, 50, 20});
    Tick();
    auto drawn = [&](GameObject* g) {
        for (const UIDrawItem& item : Events().DrawList())
            if (item.graphic->gameObject() == g) return true;
        return false;
    };
    EXPECT_TRUE(drawn(label->gameObject()));
    target->SetPosition({0, 0, -5});
    Tick();
    EXPECT_FALSE(drawn(label->gameObject()));
    a->SetEnabled(false);
    Tick();
    EXPECT_TRUE(drawn(a->gameObject()));
    EXPECT_TRUE(drawn(label->gameObject()));
}

// An anchor on a plain transform, or with no rect parent, cannot be placed: one warning, hidden.
TEST_F(WorldAnchorTest, WithoutARectParentItWarnsOnceAndStaysHidden) {
    GameObject* loose = world->CreateGameObjectWith<RectTransform>("Loose");
    auto* a = loose->AddComponent<WorldAnchor>();
    a->target = target;
    Tick(3);
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(log.Count("WorldAnchor on 'Loose'"), 1);
}

}  // namespace
}  // namespace snip::test
