/*
 * Checks which object a pointer event reaches, in what order events arrive and in which frame.
 * Each test puts graphics on the fixture's canvas, moves simulated pointers and ticks the world,
 * or asks the event system directly for a raycast. Two helper behaviours observe the result from
 * inside the world: one samples the event system during Update, the other logs the events
 * delivered to it. The click cases run as one parameterized test in which each case alters the
 * same standard button scene before a tap.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace snip::test {
namespace {

/// Samples, in Update, what game code asks of the pointer.
class PointerProbe : public Behaviour {
  public:
    // Optional and not owned: when set, the vector must outlive the frames in which the probe
    // updates.
    std::vector<std::string>* order = nullptr;
    bool overUi = false;
    size_t hits = 0;
    // The results are those of the last frame, so a test has to Tick before it reads them. An
    // event system must be current, since it is used without a null check.
    void Update() override {
        overUi = EventSystem::current()->IsPointerOverGameObject(0);
        hits = EventSystem::current()->RaycastAll(Input::mousePosition()).size();
        if (order && Input::GetMouseButtonUp(0))
            order->push_back("Update sees the release, frame " + std::to_string(Time::frameCount()));
    }
};

/// Writes every pointer event it receives.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IScrollHandler {
  public:
    std::vector<std::string> events;
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    // Keeps the x part alone, cut to a whole number, so a purely vertical drag is written as "drag
    // 0".
    void OnDrag(PointerEventData& e) override {
        events.push_back("drag " + std::to_string(static_cast<int>(e.delta.x)));
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
    void OnScroll(PointerEventData& e) override {
        events.push_back("scroll " + std::to_string(static_cast<int>(e.scrollDelta.y)));
    }
};

using EventSystemTest = UiTest;

// The probe looks while the pointer is down, hence the Tick between Press and Release. The button
// ends at x = 300 and y = 180, and its edge counts as inside. Only the first two cases press and
// release on it, which makes two clicks in all.
TEST_F(EventSystemTest, PointerOverAButtonIsOverUiButOverTheSceneIsNot) {
    int clicks = 0;
    MakeButton("play", Root(), {100, 100, 200, 80}, &clicks);
    Image* decor = MakeImage("decor", Root(), {600, 600, 100, 100});
    decor->raycastTarget = false;
    auto* probe = Make("probe")->AddComponent<PointerProbe>();

    struct Case {
        const char* name;
        Vector2 at;
        bool over;
    };
    const Case cases[] = {
        {"on the button", {150, 120}, true},
        {"on the button's edge", {300, 180}, true},
        {"just beside the button", {301, 120}, false},
        {"on the scene", {800, 1500}, false},
        {"on a picture that is no raycast target", {650, 650}, false},
    };
    for (const Case& c : cases) {
        Press(c.at);
        Tick();
        EXPECT_EQ(probe->overUi, c.over) << c.name;
        EXPECT_EQ(probe->hits, c.over ? 1u : 0u) << c.name;
        Release(c.at);
        Tick();
    }
    EXPECT_EQ(clicks, 2);

    // Repeats the first case's position, so the hidden canvas is the only difference.
    canvas->SetEnabled(false);
    Press({150, 120});
    Tick();
    EXPECT_FALSE(probe->overUi) << "a hidden canvas is not under the pointer";
}

struct ClickCase {
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    Vector2 press, release;
    int clicks;
    /// Changes the standard scene (a button at (100, 100, 200, 80)) before the tap.
    std::function<void(UiTest&, Button&)> setup;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

class ClickTest : public UiTest, public ::testing::WithParamInterface<ClickCase> {
  public:
    // The fixture's helpers are protected; the cases reach them through these.
    Canvas* NewCanvas(const std::string& n, int order) { return MakeCanvas(n, order); }
    Image* NewImage(const std::string& n, Transform* parent, Rect r) { return MakeImage(n, parent, r); }
    Canvas* MainCanvas() { return canvas; }
};

// The setup runs after the button exists and before the tap; a case with nullptr uses the scene
// unchanged. The extra Tick lets a click that arrives a frame late be counted too.
TEST_P(ClickTest, ClickReachesTheButtonOnlyWhenItShould) {
    const ClickCase& c = GetParam();
    int clicks = 0;
    Button* button = MakeButton("button", Root(), {100, 100, 200, 80}, &clicks);
    if (c.setup) c.setup(*this, *button);
    Tap(c.press, c.release);
    Tick();
    EXPECT_EQ(clicks, c.clicks);
}

// Valid only because TEST_P passes its own ClickTest as the fixture. The setups take a UiTest&
// since ClickCase is declared before ClickTest.
ClickTest& Self(UiTest& t) {
    return static_cast<ClickTest&>(t);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClickTest,
    ::testing::Values(
        ClickCase{"PressAndReleaseInside", {150, 120}, {160, 130}, 1, nullptr},
        ClickCase{"ReleaseOutside", {150, 120}, {500, 500}, 0, nullptr},
        ClickCase{"PressOutsideReleaseInside", {500, 500}, {150, 120}, 0, nullptr},
        ClickCase{
            "NotInteractable", {150, 120}, {150, 120}, 0, [](UiTest&, Button& b) { b.interactable = false; }},
        ClickCase{"CanvasDisabled",
                  {150, 120},
                  {150, 120},
                  0,
                  [](UiTest& fx, Button&) { Self(fx).MainCanvas()->SetEnabled(false); }},
        ClickCase{"ObjectInactive",
                  {150, 120},
                  {150, 120},
                  0,
                  [](UiTest&, Button& b) { b.gameObject()->SetActive(false); }},
        ClickCase{"GroupNotInteractable",
                  {150, 120},
                  {150, 120},
                  0,
                  [](UiTest& fx, Button&) {
                      // The group sits on the canvas, not on the button, so this checks that the
                      // flag reaches down to descendants.
                      Self(fx).MainCanvas()->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
                  }},
        ClickCase{"CoveredByAHigherCanvas",
                  {150, 120},
                  {150, 120},
                  0,
                  [](UiTest& fx, Button&) {
                      // The panel covers the press point from a canvas with a higher order and has
                      // no click handler, so the tap must stop there and not fall through to the
                      // button.
                      Canvas* top = Self(fx).NewCanvas("popup", 5);
                      Self(fx).NewImage("panel", top->transform(), {0, 0, 1080, 1920});
                  }},
        ClickCase{"CoverLetsRaycastsThrough",
                  {150, 120},
                  {150, 120},
                  1,
                  [](UiTest& fx, Button&) {
                      Canvas* top = Self(fx).NewCanvas("popup", 5);
                      Self(fx).NewImage("panel", top->transform(), {0, 0, 1080, 1920});
                      // The same cover as in the case before, but the group takes its whole canvas
                      // out of raycasts, so the button is hit again.
                      top->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
                  }},
        ClickCase{"CoverIsNoRaycastTarget",
                  {150, 120},
                  {150, 120},
                  1,
                  [](UiTest& fx, Button&) {
                      Canvas* top = Self(fx).NewCanvas("popup", 5);
                      // Here the single graphic opts out instead of a group above it.
                      Self(fx).NewImage("panel", top->transform(), {0, 0, 1080, 1920})->raycastTarget = false;
                  }},
        ClickCase{"LabelOnTheButtonTakesThePress",
                  {150, 120},
                  {150, 120},
                  1,
                  [](UiTest& fx, Button& b) {
                      // The label is a child drawn over the whole button, so it is what the
                      // raycast hits. Having no click handler, it leaves the click to its parent.
                      Image* label = Self(fx).NewImage("label", b.transform(), {0, 0, 200, 80});
                      label->gameObject()->AddComponent<Text>()->text = "Play";
                  }}),
    [](const ::testing::TestParamInfo<ClickCase>& p) { return p.param.name; });

// The press is handled in frame 1 and the release in frame 2. The click callback has to come
// before the probe's Update in that same frame, so game code that polls the release in Update
// already sees what the click changed.
TEST_F(EventSystemTest, ClickHandlersRunBeforeUpdateOfTheSameFrame) {
    std::vector<std::string> order;
    Button* b = MakeButton("next", Root(), {100, 100, 200, 80}, nullptr);
    b->onClick.Add([&] { order.push_back("click, frame " + std::to_string(Time::frameCount())); });
    Make("probe")->AddComponent<PointerProbe>()->order = &order;
    Tap({150, 120});
    // Stops the test here on a wrong count, since the lines below index the vector.
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], "click, frame 2");
    EXPECT_EQ(order[1], "Update sees the release, frame 2");
}

// Hits come back topmost first. The canvas with the higher sortingOrder wins, equal orders go to
// the later canvas, and within one canvas the later sibling is on top. The changes take effect
// without a Tick, as each call of names casts again.
TEST_F(EventSystemTest, TopmostGraphicWinsByCanvasOrderThenHierarchy) {
    Canvas* low = canvas;
    Canvas* high = MakeCanvas("high", 3);
    Canvas* sameAsLowButLater = MakeCanvas("later", 0);
    MakeImage("a", low->transform(), {0, 0, 500, 500});
    Image* b = MakeImage("b", low->transform(), {0, 0, 500, 500});
    MakeImage("c", sameAsLowButLater->transform(), {0, 0, 500, 500});
    MakeImage("d", high->transform(), {0, 0, 500, 500});

    auto names = [&] {
        std::vector<std::string> out;
        for (const RaycastResult& r : Events().RaycastAll({10, 10})) out.push_back(r.gameObject->name);
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"d", "c", "b", "a"}));
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(names(), (std::vector<std::string>{"d", "c", "a", "b"}))
        << "a later sibling is drawn over an earlier one";
    high->sortingOrder = -1;
    EXPECT_EQ(names(), (std::vector<std::string>{"c", "a", "b", "d"}));
}

// Without overrideSorting a nested canvas takes part in its parent's sibling order, so moving it
// first puts "under" on top. With overrideSorting its order of 1 counts instead and lifts it
// again. Sorting on its own does not free it from its parent: disabling the root still removes it.
TEST_F(EventSystemTest, NestedCanvasHidesItsTreeAndOverrideSortingLiftsIt) {
    MakeImage("under", Root(), {0, 0, 500, 500});
    Canvas* inner = MakeCanvas("inner", 0, Root());
    // Stretched over the root, so that the panel's coordinates inside it match those of "under"
    // and both cover (10, 10).
    inner->rectTransform()->SetShape({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    inner->rectTransform()->SetAnchoredPosition({0, 0});
    MakeImage("panel", inner->transform(), {0, 0, 500, 500});
    EXPECT_EQ(Events().RaycastTop({10, 10}).gameObject->name, "panel");
    inner->SetEnabled(false);
    EXPECT_EQ(Events().RaycastTop({10, 10}).gameObject->name, "under");
    inner->SetEnabled(true);
    inner->transform()->SetAsFirstSibling();
    EXPECT_EQ(Events().RaycastTop({10, 10}).gameObject->name, "under")
        << "a nested canvas draws in its place";
    inner->overrideSorting = true;
    inner->sortingOrder = 1;
    EXPECT_EQ(Events().RaycastTop({10, 10}).gameObject->name, "panel");
    canvas->SetEnabled(false);
    EXPECT_FALSE(Events().RaycastTop({10, 10}).isValid()) << "hiding the root hides nested canvases too";
}

// The viewport ends at y = 400 and the row spans 350..450. The tap at 420 is on the row but
// outside the mask, the one at 380 is inside both.
TEST_F(EventSystemTest, RectMaskClipsHitsToItsRect) {
    RectTransform* viewport = MakeRect("viewport", Root(), {100, 100, 300, 300});
    viewport->gameObject()->AddComponent<RectMask2D>();
    int clicks = 0;
    MakeButton("row", viewport, {0, 250, 300, 100}, &clicks);  // its top 50 px stick out of the view
    Tap({150, 420});
    EXPECT_EQ(clicks, 0) << "the part outside the viewport cannot be tapped";
    Tap({150, 380});
    EXPECT_EQ(clicks, 1);
}

// The distance is measured from the press, so the second move, 25 px away, begins the drag. Its
// delta counts from the previous frame instead: 125 - 105 = 20. The pad is both pressed and
// dragged, so it still gets its click, and the end of the drag comes last.
TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndEventsComeInOrder) {
    auto* rec = MakeImage("pad", Root(), {0, 0, 600, 600})->gameObject()->AddComponent<Recorder>();
    Press({100, 100});
    Tick();
    Move({105, 100});  // below the 10 px threshold: no drag yet
    Tick();
    Move({125, 100});
    Tick();
    Move({140, 100});
    Tick();
    Release({140, 100});
    Tick();
    EXPECT_EQ(rec->events,
              (std::vector<std::string>{"down", "begin", "drag 20", "drag 15", "up", "click", "end"}));
}

// The row takes the press, but a button handles no drags, so the drag goes to the list above it.
// Starting it ends the row's press, and even a release back at the starting point does not click.
TEST_F(EventSystemTest, DraggingOffAButtonIntoAParentDragTargetCancelsTheClick) {
    auto* rec = MakeImage("list", Root(), {0, 0, 600, 600})->gameObject()->AddComponent<Recorder>();
    int clicks = 0;
    Button* row = MakeButton("row", rec->transform(), {0, 0, 600, 100}, &clicks);
    Press({100, 50});
    Tick();
    Move({100, 90});
    Tick();
    Release({100, 50});
    Tick();
    EXPECT_EQ(clicks, 0) << "a drag of the list takes the press from the row";
    EXPECT_EQ(row->currentSelectionState(), Selectable::SelectionState::Normal)
        << "the row was told the press ended";
    // The list gets no "down", "up" or "click", as the press belonged to the row. The drag was
    // vertical, hence the 0, and the jump back in the release frame adds no further drag entry.
    EXPECT_EQ(rec->events, (std::vector<std::string>{"begin", "drag 0", "end"}));
}

// Both fingers go down and up in the same frames, so presses have to be tracked per pointer id.
// The right finger also lifts 100 px from where it landed, but still on its button.
TEST_F(EventSystemTest, EachFingerClicksItsOwnButton) {
    int left = 0, right = 0;
    MakeButton("left", Root(), {0, 0, 200, 200}, &left);
    MakeButton("right", Root(), {800, 0, 200, 200}, &right);
    Press({50, 50}, 0);
    Press({850, 50}, 1);
    Tick();
    Release({50, 50}, 0);
    Release({850, 150}, 1);
    Tick();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
    Press({900, 100}, 3);
    Tick();
    EXPECT_TRUE(Events().IsPointerOverGameObject(3));
    EXPECT_FALSE(Events().IsPointerOverGameObject(7)) << "a pointer that is not down is over nothing";
}

// The row lies on top under the mouse but handles no scrolling, so the event climbs to the list.
// No press is needed, and the amount arrives unscaled.
TEST_F(EventSystemTest, WheelScrollGoesToTheHandlerUnderTheMouse) {
    auto* rec = MakeImage("list", Root(), {0, 0, 600, 600})->gameObject()->AddComponent<Recorder>();
    MakeImage("row", rec->transform(), {0, 0, 600, 100});
    Move({10, 10});
    world->Scripted().Scroll(2.0f);
    Tick();
    EXPECT_EQ(rec->events, (std::vector<std::string>{"scroll 2"}));
}

}  // namespace
}  // namespace snip::test
