// A real click, end to end: the demo runs in its own Xvfb server, xdotool presses the mouse at
// window pixels, and the demo prints the logical points the engine's input queue received.
// Skipped where xvfb-run or xdotool are missing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop/letterbox.h"

namespace snip::desktop {
namespace {

bool HasCommand(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0; }

std::string RunCommand(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
    return out;
}

struct Click {
    int pointer = -1;
    float x = 0, y = 0;
};

std::vector<Click> ClicksIn(const std::string& output) {
    std::vector<Click> clicks;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        Click c;
        if (std::sscanf(line.c_str(), "click %d %f %f", &c.pointer, &c.x, &c.y) == 3) clicks.push_back(c);
    }
    return clicks;
}

TEST(DesktopClick, XdotoolClickReachesTheGameAsALogicalPoint) {
    if (!HasCommand("xvfb-run") || !HasCommand("xdotool") || !HasCommand("timeout")) {
        GTEST_SKIP() << "needs xvfb-run, xdotool and timeout";
    }
    // A window whose shape leaves bars at the sides, so the mapping goes through the letterbox.
    const int width = 800, height = 1000;
    const Letterbox box = Letterbox::Fit(width, height);
    ASSERT_GT(box.x, 40);
    const Vector2 target{300.0f, 1500.0f};
    const Vector2 pixel = box.ToWindow(target);
    const int px = static_cast<int>(pixel.x), py = static_cast<int>(pixel.y);

    // First a click in the left bar (ignored), then one on the target.
    std::ostringstream command;
    command << "timeout 90 xvfb-run -a -s '-screen 0 1280x1400x24' sh '" << SNIP_CLICK_SESSION << "' '" << SNIP_DESKTOP_DEMO
            << "' " << width << " " << height << " 20 " << height / 2 << " " << px << " " << py << " 2>&1";
    const std::string output = RunCommand(command.str());
    ASSERT_NE(output.find("ready 800x1000"), std::string::npos) << output;

    const std::vector<Click> clicks = ClicksIn(output);
    ASSERT_EQ(clicks.size(), 1u) << "the bar click must be ignored and the target click seen\n" << output;
    EXPECT_EQ(clicks[0].pointer, 0);
    // One window pixel is about two logical pixels here.
    EXPECT_NEAR(clicks[0].x, target.x, 2.5f) << output;
    EXPECT_NEAR(clicks[0].y, target.y, 2.5f) << output;
}

}  // namespace
}  // namespace snip::desktop
