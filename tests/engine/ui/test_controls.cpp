/*
 * Drives the slider, toggle, scroll area, layout groups and image of the UI library, mostly
 * through simulated pointer input, and checks the values, rectangles and callbacks that come out.
 * Pointer input is followed by a Tick before its outcome is read, while the layout and image tests
 * mostly read rectangles straight after a call. Screen coordinates start at the bottom left with y
 * growing upwards, and child rectangles are given relative to their parent. The slider and scroll
 * tests build their scenes in SetUp, so the pixel positions in each test can be worked out from
 * the numbers there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/event_trigger.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace snip::test {
namespace {

// The tolerance absorbs rounding in the anchor arithmetic. The label goes on all four checks, so a
// failure names the rectangle as well as the component that is off.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// Anchors at the parent's opposite corners, a zero size delta and a zero offset make the new
// rectangle equal to its parent's. The object is created with a RectTransform as its transform,
// which is what makes the static_cast valid.
RectTransform* Stretched(World& world, const std::string& name, Transform* parent) {
    auto* rt =
        static_cast<RectTransform*>(world.CreateGameObjectWith<RectTransform>(name, parent)->transform());
    rt->SetShape({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    rt->SetAnchoredPosition({0, 0});
    return rt;
}

// ---------------------------------------------------------------- slider

class SliderTest : public UiTest {
  protected:
    // Both areas fill the track, so the whole 800 px maps to the value range: x = 100 is minValue
    // and x = 900 is maxValue. The slider moves the fill and the handle through their anchors,
    // which is why the tests read anchorMin and anchorMax.
    void SetUp() override {
        UiTest::SetUp();
        // The track spans x 100..900; the handle is 40 px wide.
        Image* track = MakeImage("rSlider", Root(), {100, 500, 800, 40});
        slider = track->gameObject()->AddComponent<Slider>();
        RectTransform* fillArea = Stretched(*world, "Fill Area", track->transform());
        fill = Stretched(*world, "Fill", fillArea);
        RectTransform* handleArea = Stretched(*world, "Handle Slide Area", track->transform());
        handle = Stretched(*world, "Handle", handleArea);
        handle->SetSizeDelta({40, 0});
        handle->gameObject()->AddComponent<Image>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->minValue = -1.0f;
        slider->maxValue = 1.0f;
        slider->SetValue(0.0f);
        // Subscribed last, so the SetValue above leaves no entry in changes.
        slider->onValueChanged.Add([this](float v) { changes.push_back(v); });
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> changes;
};

// 800 px stand for a range of 2, so x = 300 gives -1 + 2 * 200 / 800 = -0.5 and x = 700 gives 0.5.
// The handle starts at 480..520, so the first press lands on bare track and jumps. The fill ends
// at the normalized value, (0.5 + 1) / 2 = 0.75.
TEST_F(SliderTest, PressOnTheTrackJumpsAndDraggingFollowsThePointer) {
    EXPECT_NEAR(handle->ScreenRect().center().x, 500.0f, 1e-3f);
    Press({300, 520});
    Tick();
    EXPECT_NEAR(slider->value(), -0.5f, 1e-4f);
    Move({700, 530});
    Tick();
    EXPECT_NEAR(slider->value(), 0.5f, 1e-4f) << "the slider drags without waiting for a threshold";
    EXPECT_NEAR(fill->anchorMax().x, 0.75f, 1e-4f);
    EXPECT_NEAR(handle->ScreenRect().center().x, 700.0f, 1e-3f);
    Move({1050, 530});
    Tick();
    EXPECT_EQ(slider->value(), 1.0f) << "clamped at the end";
    // The pointer moves on but the value stays at 1, so this step must not add a fourth entry to
    // changes.
    Move({1060, 530});
    Tick();
    Release({1060, 530});
    Tick();
    EXPECT_EQ(changes, (std::vector<float>{-0.5f, 0.5f, 1.0f})) << "one notice per change";
}

// The handle covers 880..920 here. The press is 5 px right of its centre and that offset is kept
// during the drag, so the pointer at 505 puts the centre at 500, which is value 0. Without the
// offset the result would be 0.0125, well outside the tolerance.
TEST_F(SliderTest, GrabbingTheHandleKeepsTheGripPoint) {
    slider->SetValue(1.0f);  // handle centred at x = 900
    changes.clear();
    Press({905, 520});
    Tick();
    EXPECT_EQ(slider->value(), 1.0f) << "pressing the handle does not jump";
    Move({505, 520});
    Tick();
    EXPECT_NEAR(slider->value(), 0.0f, 1e-4f);
    Release({505, 520});
    Tick();
}

TEST_F(SliderTest, RangeDirectionAndInteractableShapeTheValue) {
    slider->minValue = 0.0f;
    slider->maxValue = 10.0f;
    slider->wholeNumbers = true;
    // 0.33 of the way along a range of 0..10 is 3.3, which wholeNumbers rounds to 3.
    Tap({100 + 800 * 0.33f, 520});
    EXPECT_EQ(slider->value(), 3.0f);

    slider->direction = Slider::Direction::RightToLeft;
    // Measured from the right end, x = 300 is 600 / 800 = 0.75 of the way, so 7.5, rounded to 8.
    // The fill is now attached to the right end and starts at 1 - 0.8 = 0.2.
    Tap({300, 520});
    EXPECT_EQ(slider->value(), 8.0f) << "a right-to-left slider grows leftwards";
    EXPECT_NEAR(fill->anchorMin().x, 0.2f, 1e-4f);

    slider->interactable = false;
    // An interactable slider would go to 1 here (100 / 800 of 10, rounded), so an unchanged 8
    // shows that the tap was ignored.
    Tap({800, 520});
    EXPECT_EQ(slider->value(), 8.0f);
    // NaN compares false with every bound, so range checks alone cannot be relied on to stop it.
    // It has to be refused as such, keeping the old value and leaving a warning.
    slider->SetValue(NAN);
    EXPECT_EQ(slider->value(), 8.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "non-finite"));
}

// Two components on one object share the same pointer: the trigger hears the release once, and the
// slider still follows the drag to -1 + 2 * 500 / 800 = 0.25.
TEST_F(SliderTest, ReleaseReachesAnEventTriggerBesideTheSlider) {
    auto* trigger = slider->gameObject()->AddComponent<EventTrigger>();
    int released = 0;
    trigger->pointerUp.Add([&](const PointerEventData&) { ++released; });
    Press({300, 520});
    Tick();
    Move({600, 520});
    Tick();
    Release({600, 520});
    Tick();
    EXPECT_EQ(released, 1) << "the rotate slider snaps back on release";
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
}

// ---------------------------------------------------------------- toggle

TEST_F(UiTest, ToggleFlipsOnClickAndShowsItsCheckMark) {
    // A toggle starts out on, so the first tap switches it off. The check mark is a child that
    // covers the tap point while it is shown, so that tap has to reach the toggle through its
    // child; the second one lands on the box itself.
    Image* box = MakeImage("haptic", Root(), {0, 0, 100, 100});
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    Image* check = MakeImage("check", box->transform(), {10, 10, 80, 80});
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.Add([&](bool on) { seen.push_back(on); });
    Tap({50, 50});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    Tap({50, 50});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    // Changes the state silently: seen must still hold just the two taps.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

// ---------------------------------------------------------------- scroll area

class ScrollTest : public UiTest {
  protected:
    // The view covers 100..500 on both axes. The content is as wide as the view and 1200 px high,
    // anchored and pivoted at its top edge, so an anchored y of 0 shows its top and 1200 - 400 =
    // 800 shows its bottom. Clamping and no inertia make positions exact; the elastic test changes
    // both.
    void SetUp() override {
        UiTest::SetUp();
        Image* view = MakeImage("ItemSelectionCanvas", Root(), {100, 100, 400, 400});
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = static_cast<RectTransform*>(
            world->CreateGameObjectWith<RectTransform>("Content", view->transform())->transform());
        content->SetShape({0, 1}, {1, 1}, {0.5f, 1}, {0, 1200});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        scroll->horizontal = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        scroll->inertia = false;
    }
    // Gives every point of the path a frame of its own, so that the drag threshold is judged at
    // each step. The path must not be empty. Its second point is normally a 10 px step that only
    // starts the drag.
    void Drag(std::vector<Vector2> path) {
        Press(path.front());
        Tick();
        for (size_t i = 1; i < path.size(); ++i) {
            Move(path[i]);
            Tick();
        }
        Release(path.back());
        Tick();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollTest, NormalizedPositionMapsTheContentToTheView) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f) << "content top at the view's top";
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->anchoredPosition().y, 800.0f, 1e-3f) << "bottom of the content at the view's bottom";
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 400.0f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.0f, 1e-4f) << "content as wide as the view";
}

TEST_F(ScrollTest, DraggingScrollsWithinTheEdgesAndDoesNotClickRows) {
    int clicks = 0;
    MakeButton("row", content, {0, 1100, 400, 100}, &clicks);  // the top row, 400..500 on screen
    std::vector<Vector2> seen;
    scroll->onValueChanged.Add([&](Vector2 v) { seen.push_back(v); });

    // The step to 460 begins the drag and becomes its reference point, so the content moves 560 -
    // 460 = 100 and not 110.
    Drag({{300, 450}, {300, 460}, {300, 560}});
    EXPECT_NEAR(content->anchoredPosition().y, 100.0f, 1e-3f) << "moved with the finger after the drag began";
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(seen.empty());

    // From y = 100 the finger goes down 290 px, which would end at -190; Clamped holds it at 0.
    Drag({{300, 300}, {300, 290}, {300, 0}});
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-3f) << "a clamped area stops at the top";
    scroll->SetVerticalNormalizedPosition(1.0f);
    Tap({300, 450});
    EXPECT_EQ(clicks, 1) << "a tap without a drag clicks the row";
}

// The finger travels 200 px past the start of the drag while the content is already at its top, so
// Elastic must let it follow only part of the way. Inertia is still off in this half, which shows
// that the spring works without it.
TEST_F(ScrollTest, ElasticContentSpringsBackAndInertiaGlides) {
    scroll->movementType = ScrollRect::MovementType::Elastic;
    Drag({{300, 300}, {300, 290}, {300, 90}});
    float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0.0f) << "pulled past the top edge";
    EXPECT_GT(pulled, -200.0f) << "but less than the finger moved";
    AdvanceSeconds(1.0);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.5f) << "sprung back";

    scroll->inertia = true;
    Press({300, 200});
    Tick();
    // The first step only starts the drag; the three steps of 40 px after it give the content the
    // speed it keeps on release. It travels about 120 px of the 800 available, so no edge
    // interferes with the glide.
    for (int y = 210; y <= 330; y += 40) {
        Move({300, static_cast<float>(y)});
        Tick();
    }
    Release({300, 330});
    Tick();
    float atRelease = content->anchoredPosition().y;
    Tick(10);
    float later = content->anchoredPosition().y;
    EXPECT_GT(later, atRelease + 10.0f) << "the content glides on";
    AdvanceSeconds(5.0);
    // An exact comparison: the speed must end at zero, not merely fade towards it.
    EXPECT_EQ(scroll->velocity, Vector2(0, 0)) << "and comes to rest";
}

// The wheel needs a pointer over the view but no press. Two notches down times a sensitivity of 50
// move the content up by 100 px.
TEST_F(ScrollTest, MouseWheelScrollsTheArea) {
    scroll->scrollSensitivity = 50.0f;
    Move({300, 300});
    world->Scripted().Scroll(-2.0f);  // towards the player: further down the list
    Tick();
    EXPECT_NEAR(content->anchoredPosition().y, 100.0f, 1e-3f);
}

// ---------------------------------------------------------------- layout

TEST_F(UiTest, HorizontalLayoutPlacesChildrenWithPaddingSpacingAndAlignment) {
    // Both children with their gap take 100 + 20 + 50 = 170 px of the inner 480. UpperRight
    // therefore starts at 600 - 10 - 170 = 420, with A's lower edge at 200 - 5 - 50 = 145.
    // LowerCenter starts at 110 + (480 - 170) / 2 = 265.
    struct Case {
        TextAnchor alignment;
        Rect a, b;
    };
    // Group at (100, 100, 500, 100); A is 100 x 50, B 50 x 80; padding 10/10/5/5, spacing 20.
    const Case cases[] = {
        {TextAnchor::MiddleLeft, {110, 125, 100, 50}, {230, 110, 50, 80}},
        {TextAnchor::UpperRight, {420, 145, 100, 50}, {540, 115, 50, 80}},
        {TextAnchor::LowerCenter, {265, 105, 100, 50}, {385, 105, 50, 80}},
    };
    for (const Case& c : cases) {
        RectTransform* group = MakeRect("bubble", Root(), {100, 100, 500, 100});
        // The group stays inactive while it is set up, and the rectangles are read right after
        // activation with no Tick between, so activation itself has to run the layout.
        group->gameObject()->SetActive(false);
        auto* h = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
        h->padding = {10, 10, 5, 5};
        h->spacing = 20;
        h->childAlignment = c.alignment;
        h->childForceExpandWidth = false;
        h->childForceExpandHeight = false;
        RectTransform* a = MakeRect("A", group, {0, 0, 100, 50});
        RectTransform* b = MakeRect("B", group, {0, 0, 50, 80});
        // Neither this inactive child nor the ignored one may take up room. Counting either would
        // widen the row and shift the right-aligned and centred cases.
        MakeRect("hidden", group, {0, 0, 70, 70})->gameObject()->SetActive(false);
        RectTransform* ignored = MakeRect("ignored", group, {1, 2, 30, 30});
        ignored->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
        group->gameObject()->SetActive(true);
        ExpectRect(a->ScreenRect(), c.a, "A");
        ExpectRect(b->ScreenRect(), c.b, "B");
        ExpectRect(ignored->ScreenRect(), {101, 102, 30, 30}, "left alone");
        world->DestroyImmediate(group->gameObject());
    }
}

// Each child is as wide as the inner width, 300 - 20 = 280, and as high as its content asks: 24
// for a line of 20 px text, 100 from the layout element, 64 from the sprite. Stacking runs from
// the top, so the text starts at 600 - 10 - 24 = 566 and the next child at 566 - 10 - 100 = 456.
TEST_F(UiTest, VerticalLayoutSizesChildrenFromTheirContent) {
    SpriteRegistry::Register({"star", {64, 64}, ""});
    RectTransform* group = MakeRect("list", Root(), {0, 0, 300, 600});
    group->gameObject()->SetActive(false);
    auto* v = group->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->padding = {10, 10, 10, 10};
    v->spacing = 10;
    v->childControlWidth = true;
    v->childControlHeight = true;
    v->childForceExpandHeight = false;
    auto* text = MakeRect("label", group, {0, 0, 5, 5})->gameObject()->AddComponent<Text>();
    text->fontSize = 20;
    text->text = "hello";
    RectTransform* fixed = MakeRect("spacer", group, {0, 0, 5, 5});
    fixed->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 100;
    Image* icon = MakeImage("icon", group, {0, 0, 5, 5});
    // Only the name is set, so the height of 64 has to be looked up in the registry entry made
    // above.
    icon->sprite.name = "star";
    group->gameObject()->SetActive(true);
    ExpectRect(static_cast<RectTransform*>(text->transform())->ScreenRect(), {10, 566, 280, 24}, "text");
    ExpectRect(fixed->ScreenRect(), {10, 456, 280, 100}, "element");
    ExpectRect(static_cast<RectTransform*>(icon->transform())->ScreenRect(), {10, 382, 280, 64}, "sprite");

    // Flexible children share the spare height.
    v->childForceExpandHeight = true;
    // Applies the changed setting at once, so the new height can be read without a Tick.
    v->Rebuild();
    // Two paddings, two gaps and three preferred heights add up to 228, leaving 372. Each child
    // gets 124 of it, which makes the spacer 224 high.
    float spare = 600 - (10 + 24 + 10 + 100 + 10 + 64 + 10);
    EXPECT_NEAR(fixed->ScreenRect().height, 100 + spare / 3, 1e-3f);
}

// The layout group works out the preferred size from the text plus padding, the fitter on the same
// object applies it, and the group places the text inside. Text of size 20 measures 10 px a
// character and 24 px a line here, so "hi there" needs 80 + 40 by 24 + 40.
TEST_F(UiTest, BubbleFitsItsTextAfterReMeasuring) {
    RectTransform* bubble = MakeRect("SpeechBubble", Root(), {100, 100, 10, 10});
    bubble->gameObject()->SetActive(false);
    auto* fitter = bubble->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* h = bubble->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->padding = {20, 20, 20, 20};
    h->childControlWidth = true;
    h->childControlHeight = true;
    auto* text = MakeRect("tSpeech", bubble, {0, 0, 1, 1})->gameObject()->AddComponent<Text>();
    text->fontSize = 20;
    text->text = "hi there";
    bubble->gameObject()->SetActive(true);
    ExpectRect(bubble->ScreenRect(), {100, 100, 120, 64}, "fits the first text");

    // The new text is 18 characters, so 180 + 40 = 220 wide. Switching the group off and on has to
    // measure again at once, since no Tick runs before the check.
    text->text = "hello there friend";
    h->SetEnabled(false);
    h->SetEnabled(true);
    ExpectRect(bubble->ScreenRect(), {100, 100, 220, 64}, "switched off and on, it re-measures");
    ExpectRect(static_cast<RectTransform*>(text->transform())->ScreenRect(), {120, 120, 180, 24},
               "text inside the padding");

    text->text = "hi";
    Tick();
    EXPECT_NEAR(bubble->ScreenRect().width, 60.0f, 1e-3f)
        << "a change of what it measures is picked up at LateUpdate";
}

// ---------------------------------------------------------------- images

TEST_F(UiTest, FillAmountIsClampedAndShapesTheFilledRect) {
    // SetFillAmount clamps finite input to 0..1 but refuses NaN, keeping the last amount. A
    // quarter of the 200 px width is 50, and a quarter of the 20 px height is 5.
    Image* bar = MakeImage("Progress", Root(), {0, 0, 200, 20});
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    struct Case {
        float in, out;
    };
    for (const Case& c :
         {Case{0.3f, 0.3f}, Case{-0.5f, 0.0f}, Case{1.7f, 1.0f}, Case{1.0f, 1.0f}, Case{0.0f, 0.0f}}) {
        bar->SetFillAmount(c.in);
        EXPECT_FLOAT_EQ(bar->fillAmount(), c.out) << c.in;
    }
    bar->SetFillAmount(0.25f);
    bar->SetFillAmount(NAN);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.25f) << "a non-finite amount is refused";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "non-finite fill amount"));
    ExpectRect(bar->FilledRect(), {0, 0, 50, 20}, "fills from the left");
    // Origin 1 is the far end of the fill axis: the right edge for Horizontal, and the top edge
    // once the method becomes Vertical.
    bar->fillOrigin = 1;
    ExpectRect(bar->FilledRect(), {150, 0, 50, 20}, "fills from the right");
    bar->fillMethod = Image::FillMethod::Vertical;
    ExpectRect(bar->FilledRect(), {0, 15, 200, 5}, "fills from the top");
}

TEST_F(UiTest, NativeSizeComesFromTheSpriteRegistry) {
    SpriteRegistry::Register({"tool_trimmer", {128, 64}, "sprites/tool_trimmer.png"});
    Image* img = MakeImage("tool", Root(), {10, 10, 30, 30});
    img->sprite = SpriteRegistry::Get("tool_trimmer");
    img->SetNativeSize();
    EXPECT_EQ(static_cast<RectTransform*>(img->transform())->rect().size(), Vector2(128, 64));

    // A 2:1 sprite in a 100 x 100 rectangle is drawn 100 x 50, with the spare 50 px split above
    // and below. DrawRect is relative to the image's own corner, so the image's offset of 10 does
    // not show up.
    img->preserveAspect = true;
    static_cast<RectTransform*>(img->transform())->SetSizeDelta({100, 100});
    ExpectRect(img->DrawRect(), {0, 25, 100, 50}, "letterboxed to the sprite's aspect");

    // A sprite without a size would collapse the image to nothing, so SetNativeSize has to warn
    // and leave the 100 x 100 as it was.
    img->sprite = Sprite{"missing", {0, 0}, ""};
    img->SetNativeSize();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "SetNativeSize"));
    EXPECT_EQ(static_cast<RectTransform*>(img->transform())->rect().size(), Vector2(100, 100));
}

}  // namespace
}  // namespace snip::test
