// The demo executable's command line: screenshots of frame N at the window's size, and refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "app/desktop/image.h"

namespace snip::desktop {
namespace {

int RunDemo(const std::string& arguments) {
#ifdef SNIP_DEMO_PRELOAD
    // Only the demo: the shell and timeout are not built with the sanitizer.
    const std::string preload = "env LD_PRELOAD='" SNIP_DEMO_PRELOAD "' ";
#else
    const std::string preload;
#endif
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 60 " + preload +
                                "'" SNIP_DESKTOP_DEMO "' " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ShotCase {
    const char* arguments;
    int width, height;
};

TEST(DesktopDemo, ScreenshotIsThePictureOfTheWindow) {
    const std::string path = (std::filesystem::temp_directory_path() / "snip_demo_shot.png").string();
    // The first case passes no --window, so it pins the default window size.
    const ShotCase cases[] = {{"--frames 3", 720, 1280}, {"--window 400x300", 400, 300}};
    for (const ShotCase& c : cases) {
        // Without this, a picture left by the previous case could be loaded in place of a missing
        // new one.
        std::filesystem::remove(path);
        ASSERT_EQ(RunDemo(std::string("--no-audio --screenshot '") + path + "' " + c.arguments), 0) << c.arguments;
        const Image shot = LoadImageFile(path);
        EXPECT_EQ(shot.width, c.width) << c.arguments;
        EXPECT_EQ(shot.height, c.height) << c.arguments;
    }
    // A wide window shows bars at its sides.
    const Image wide = LoadImageFile(path);
    // The path still holds the last case's 400x300 shot, so (2, 150) is at the far left, half way
    // down.
    ASSERT_FALSE(wide.Empty());
    const uint8_t* corner = wide.At(2, 150);
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);
    std::filesystem::remove(path);
}

TEST(DesktopDemo, RefusesBadOptions) {
    for (const char* arguments : {"--window 0x10", "--window wide", "--frames -1", "--seconds", "--bogus"}) {
        // Exit code 2 is for a command line that is refused, 1 for a well-formed one whose work
        // fails, here a screenshot into a folder that does not exist.
        EXPECT_EQ(RunDemo(arguments), 2) << arguments;
    }
    EXPECT_EQ(RunDemo("--no-audio --screenshot /nonexistent/dir/shot.png"), 1);
}

}  // namespace
}  // namespace snip::desktop
