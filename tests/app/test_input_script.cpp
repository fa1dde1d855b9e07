#include <gtest/gtest.h>

#include "app/input_script.h"
#include "app/runner_options.h"

namespace snipwell::app {
namespace {

TEST(InputScriptTest, RejectsBadLinesWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Five hour-long drags are over a million moves made ahead; four are not.
    std::string fiveLongDrags;
    for (int i = 0; i < 5; ++i) fiveLongDrags += "1 drag 0 0 1 1 3600\n";
    const Case cases[] = {
        {"0.5 down 1", "line 1: down needs X Y"},
        {"# ok\n\nabc tap 1 2", "line 3: bad time 'abc'"},
        {"-1 tap 1 2", "line 1: bad time '-1'"},
        {"1 jump 1 2", "line 1: unknown action 'jump'"},
        {"1 key banana", "line 1: unknown key"},
        {"1 down 1 2 12", "line 1: pointer id must be 0..9"},
        {"1 drag 0 0 1 1", "line 1: drag needs X1 Y1 X2 Y2 SECONDS"},
        // One step per frame: so long a drag once cast a count past the int range.
        {"1 drag 0 0 1 1 1e30", "line 1: a drag lasts at most 3600 s"},
        {"1 drag 0 0 1 1 3600.5", "line 1: a drag lasts at most 3600 s"},
        {fiveLongDrags.c_str(), "line 5: the script makes more than 1000000 steps"},
        {"1 type   ", "line 1: type needs TEXT"},
    };
    for (const auto& c : cases) {
        InputScript s;
        std::string error;
        EXPECT_FALSE(s.Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(s.StepCount(), 0u);
    }
}

// A tap is a press seen on one frame and a release seen on the next, so no reader misses it.
TEST(InputScriptTest, TapAndDragReachFramesInOrder) {
    InputScript s;
    std::string error;
    ASSERT_TRUE(s.Parse("0.0 tap 100 200\n0.1 drag 0 0 60 0 0.05\n", error)) << error;
    snip::InputQueue q;
    snip::InputFrame f;
    s.Feed(0.0, q);
    q.BuildFrame(f);
    EXPECT_TRUE(f.mouseDown[0]);
    EXPECT_EQ(f.mousePosition, snip::Vector2(100, 200));
    q.BuildFrame(f);
    EXPECT_TRUE(f.mouseUp[0]);
    // The step from 0.0 to 0.2 passes the whole drag, which runs from 0.1 to 0.15, yet its press
    // and release still land on separate frames.
    s.Feed(0.2, q);
    q.BuildFrame(f);
    EXPECT_TRUE(f.mouseDown[0]);
    q.BuildFrame(f);
    EXPECT_FALSE(f.mouseHeld[0]);
    EXPECT_TRUE(f.mouseUp[0]);
    EXPECT_EQ(f.mousePosition, snip::Vector2(60, 0));
    EXPECT_TRUE(s.Finished());
}

// Typed text is the rest of the line, blanks and '#' included, and reaches the frame in order
// with the editing keys.
TEST(InputScriptTest, TypedTextAndEditingKeysReachTheFrameInOrder) {
    InputScript s;
    std::string error;
    ASSERT_TRUE(s.Parse("0.0 type  hello  world\r\n0.0 key backspace\n0.1 type a#b\n0.1 key Home\n", error)) << error;
    snip::InputQueue q;
    snip::InputFrame f;
    s.Feed(0.0, q);
    q.BuildFrame(f);
    ASSERT_EQ(f.typed.size(), 2u);
    EXPECT_EQ(f.typed[0].text, "hello  world");
    EXPECT_TRUE(f.typed[1].isKey);
    EXPECT_EQ(f.typed[1].key, snip::Key::Backspace);
    EXPECT_TRUE(f.keysDown.count(snip::Key::Backspace));
    q.BuildFrame(f);
    EXPECT_TRUE(f.typed.empty());
    s.Feed(0.1, q);
    q.BuildFrame(f);
    ASSERT_EQ(f.typed.size(), 2u);
    EXPECT_EQ(f.typed[0].text, "a#b");
    EXPECT_EQ(f.typed[1].key, snip::Key::Home);
}

TEST(RunnerOptionsTest, BadFlagsExitWithStatusTwo) {
    const std::vector<std::vector<const char*>> bad = {
        {"snipwell", "--nope"}, {"snipwell", "--dt", "0"}, {"snipwell", "--seconds", "1", "--frames", "2"},
        {"snipwell", "--start-scene", "7"}, {"snipwell", "--bot-skill", "godlike"}, {"snipwell", "--seed", "x"},
    };
    // argv[0] is the program name, so argv[1] names the flag on trial.
    for (const auto& argv : bad) {
        ParseResult r = ParseRunnerOptions(static_cast<int>(argv.size()), argv.data());
        EXPECT_TRUE(r.exitNow) << argv[1];
        EXPECT_EQ(r.status, 2) << argv[1];
        EXPECT_EQ(r.message.find('\n'), r.message.size() - 1) << "one line: " << r.message;
    }
    const char* good[] = {"snipwell", "--headless", "--seed", "7", "--frames", "30", "--bot"};
    ParseResult r = ParseRunnerOptions(7, good);
    EXPECT_FALSE(r.exitNow);
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(*r.options.frames, 30);
}

}  // namespace
}  // namespace snipwell::app
