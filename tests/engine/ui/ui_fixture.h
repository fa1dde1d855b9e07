#pragma once
// A headless world with one screen-covering canvas and helpers that place UI rects at exact screen
// rectangles, so a test reads "a button at (100, 100, 200, 80); press at (150, 120)".

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "tests/support/world_fixture.h"

namespace snip::test {

class UiTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        SpriteRegistry::Reset();
        canvas = MakeCanvas("Canvas");
    }
    void TearDown() override {
        SpriteRegistry::Reset();
        WorldTest::TearDown();
    }

    Canvas* MakeCanvas(const std::string& name, int order = 0, Transform* parent = nullptr) {
        GameObject* g = world->CreateGameObjectWith<RectTransform>(name, parent);
        auto* c = g->AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    }
    /// A rect placed at `screen` (inside a root canvas, whose corner is the screen origin).
    RectTransform* MakeRect(const std::string& name, Transform* parent, Rect screen) {
        GameObject* g = world->CreateGameObjectWith<RectTransform>(name, parent);
        auto* rt = static_cast<RectTransform*>(g->transform());
        Place(rt, screen);
        return rt;
    }
    /// Anchors at the parent's lower-left corner, pivot lower left, so the anchored position is the
    /// offset from the parent's corner.
    static void Place(RectTransform* rt, Rect r) {
        rt->SetShape({0, 0}, {0, 0}, {0, 0}, r.size());
        rt->SetAnchoredPosition(r.position());
    }
    Image* MakeImage(const std::string& name, Transform* parent, Rect screen) {
        return MakeRect(name, parent, screen)->gameObject()->AddComponent<Image>();
    }
    /// A button (image + button) that counts its clicks into `counter`.
    Button* MakeButton(const std::string& name, Transform* parent, Rect screen, int* counter) {
        Image* img = MakeImage(name, parent, screen);
        auto* b = img->gameObject()->AddComponent<Button>();
        b->targetGraphic = img;
        if (counter) b->onClick.Add([counter] { ++*counter; });
        return b;
    }
    Transform* Root() { return canvas->transform(); }
    EventSystem& Events() { return world->GetSystem<EventSystem>(); }

    /// Press at `a`, release at `b` a frame later (two frames in all).
    void Tap(Vector2 a, Vector2 b) {
        Press(a);
        Tick();
        Release(b);
        Tick();
    }
    void Tap(Vector2 a) { Tap(a, a); }

    Canvas* canvas = nullptr;
};

}  // namespace snip::test
