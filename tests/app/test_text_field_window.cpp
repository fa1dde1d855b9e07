// The text field in the desktop player: typed through SDL's text input by xdotool under its own
// X server, and typed by an input script in a window without a display.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "tests/support/game_run.h"

namespace {

using snip::test::HasCommand;
using snip::test::Shell;

// The sample's lines that start with one of the field's or the game's words.
std::vector<std::string> Reports(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
        for (const char* word : {"submit ", "end ", "game key "})
            if (line.rfind(word, 0) == 0) lines.push_back(line);
    return lines;
}

// What both ways of typing give: the blank and the second dot refused, the letters past twelve
// dropped, Backspace and Return reaching the field and not the game; Backspace afterwards is
// the game's Back again.
const std::vector<std::string> kExpected = {"submit joe@mail.com", "end joe@mail.com", "game key back"};

TEST(TextFieldWindow, XdotoolTypesIntoTheFocusedField) {
    if (!HasCommand("xvfb-run") || !HasCommand("xdotool") || !HasCommand("timeout")) GTEST_SKIP() << "needs xvfb-run and xdotool";
    // The field's centre, logical (540, 960), in the 720 x 1280 window.
    const std::string out = Shell("timeout 120 xvfb-run -a -s '-screen 0 1280x1400x24' sh '" SNIP_TEXT_FIELD_SESSION "' '" SNIP_TEXT_FIELD_SAMPLE "' 360 640");
    EXPECT_EQ(Reports(out), kExpected) << out;
    EXPECT_NE(out.find("value joe@mail.co\n"), std::string::npos) << "Backspace took one letter\n" << out;
}

TEST(TextFieldWindow, ScriptTypesIntoTheFocusedField) {
    const std::filesystem::path script =
        std::filesystem::temp_directory_path() / ("snip-text-field-" + std::to_string(::getpid()) + ".script");
    std::ofstream(script) << "0.3 tap 540 960\n"
                             "0.5 type jo e@mail..comm\n"
                             "0.6 key backspace\n"
                             "0.7 type m!!\n"
                             "0.8 key return\n"
                             "1.0 key back\n";
    // A screenshot run steps a fixed 1/60 s and draws only its last frame.
    const std::filesystem::path png = script.string() + ".png";
    const std::string out = Shell("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 60 '" SNIP_TEXT_FIELD_SAMPLE
                                  "' --frames 70 --screenshot '" + png.string() + "' --script '" + script.string() + "'");
    std::filesystem::remove(script);
    std::filesystem::remove(png);
    EXPECT_EQ(Reports(out), kExpected) << out;
}

}  // namespace
