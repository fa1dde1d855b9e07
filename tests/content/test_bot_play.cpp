// The bot at work on a client in a test salon: the finger it moves is the world's real input, read
// back frame by frame as the game's tools read it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/bot.h"
#include "engine/core/input.h"
#include "grooming/tool.h"
#include "tests/game/client_fixture.h"

namespace snipwell::content {
namespace {

using snip::Vector2;

struct FingerFrame {
    double time = 0;
    bool down = false;
    Vector2 at{0, 0};
};

class BotPlayTest : public snipwell::test::ClientTest {
  protected:
    /// Runs the bot for `seconds`, recording the finger; `each` runs after every frame.
    std::vector<FingerFrame> Play(Bot& bot, double seconds, const std::function<void(const FingerFrame&)>& each = {}) {
        std::vector<FingerFrame> frames;
        const double end = world->TimeSeconds() + seconds;
        while (world->TimeSeconds() < end) {
            bot.Step(*world);
            Tick();
            snip::Vector3 p = snip::Input::mousePosition();
            frames.push_back({world->TimeSeconds(), snip::Input::GetMouseButton(0), {p.x, p.y}});
            if (each) each(frames.back());
        }
        return frames;
    }
    ScreenBox AreaOnScreen() {
        snip::Bounds area;
        EXPECT_TRUE(WorkAreaBounds(*client, *client->CurrentTaskDetails(), area));
        // The test client's parts are tiny boxes at its feet: stand the camera back from the area.
        s.mainCam->SetPosition(area.center - s.mainCam->forward() * 0.6f);
        ScreenBox box;
        EXPECT_TRUE(ProjectBounds(*s.camera, area, box));
        return box;
    }
};

// A cut: the finger goes down on the work area, stays still for the tool's hold time, then
// sweeps the area edge to edge without leaving it. A press the tool never starts on is lifted
// and tried again elsewhere.
TEST_F(BotPlayTest, HoldsUntilTheToolStartsThenSweepsTheWorkArea) {
    Load({snipwell::test::ClientRecipe{}});
    ToWork();
    Tool* tool = s.manager->CurrentTool.Get();
    ASSERT_TRUE(tool);
    const ScreenBox box = AreaOnScreen();
    Bot bot;
    double downSince = -1;
    std::vector<FingerFrame> frames = Play(bot, 10.0, [&](const FingerFrame& f) {
        if (!f.down) downSince = -1;
        else if (downSince < 0) downSince = f.time;
        // What the tool does once the finger has been held long enough on the client.
        tool->IsCanCut = f.down && f.time - downSince >= tool->loadTime;
    });
    auto first = std::find_if(frames.begin(), frames.end(), [](const FingerFrame& f) { return f.down; });
    ASSERT_NE(first, frames.end()) << "the finger never went down";
    EXPECT_TRUE(box.Contains(first->at));
    Vector2 lo = first->at, hi = first->at;
    for (auto f = first; f != frames.end() && f->down; ++f) {
        if (f->time - first->time < tool->loadTime) {
            EXPECT_EQ(f->at, first->at) << "moved before the tool started, at " << f->time;
            continue;
        }
        EXPECT_TRUE(box.Contains(f->at)) << f->at.x << "," << f->at.y;
        lo = glm::min(lo, f->at);
        hi = glm::max(hi, f->at);
    }
    EXPECT_GE(hi.x - lo.x, 0.95f * box.size().x);
    EXPECT_GE(hi.y - lo.y, 0.9f * box.size().y);

    // A tool that never starts: the press is lifted and made again at another point.
    tool->IsCanCut = false;
    std::vector<Vector2> presses;
    bool was = true;
    Play(bot, 8.0, [&](const FingerFrame& f) {
        tool->IsCanCut = false;
        if (f.down && !was) presses.push_back(f.at);
        was = f.down;
    });
    ASSERT_GE(presses.size(), 2u);
    EXPECT_NE(presses[0], presses[1]);
}

// The strip of a wax task (its tool gone at the Next mark): four strokes, each a press at the
// right of the area and a drag to the left.
TEST_F(BotPlayTest, SwipesTheWaxStripLeftFourTimes) {
    snipwell::test::ClientRecipe wax;
    wax.cutType = CutType::Body;
    wax.tasks = {TaskType::Wax};
    Load({wax});
    ToWork();
    Progress(0.8f);  // the spread is done: the tool hides and the strip is on
    ASSERT_FALSE(s.manager->CurrentTool && s.manager->CurrentTool->gameObject()->activeInHierarchy());
    Bot bot;
    int strokes = 0;
    bool was = false, left = true;
    Vector2 last{0, 0};
    Play(bot, 4.0, [&](const FingerFrame& f) {
        if (f.down && !was) ++strokes;
        else if (f.down && f.at.x > last.x) left = false;
        was = f.down;
        last = f.at;
    });
    EXPECT_GE(strokes, 4);
    EXPECT_TRUE(left) << "a stroke moved right";
}

}  // namespace
}  // namespace snipwell::content
