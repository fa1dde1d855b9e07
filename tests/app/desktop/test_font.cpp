// Finding DejaVu Sans: the game's own copy face by face, the installed faces through fontconfig
// for what the copy lacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/desktop/font.h"
#include "engine/core/log.h"

namespace snip::desktop {
namespace {

namespace fs = std::filesystem;

constexpr FontStyle kStyles[4] = {FontStyle::Regular, FontStyle::Bold, FontStyle::Italic,
                                  FontStyle::BoldItalic};
const char* const kFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                               "DejaVuSans-BoldOblique.ttf"};

class FontFindTest : public ::testing::Test {
  protected:
    void SetUp() override {
        installed = FontSet::FindDejaVuSans();
        if (installed.Empty()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
        dir = fs::temp_directory_path() / ("snip-fonts-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    static std::string FileOf(const FontSet& set, FontStyle style) {
        return fs::path(set.Get(style)->Name()).filename().string();
    }

    FontSet installed;
    fs::path dir;
};

// Fontconfig's best match must be the face asked for: each style is its own DejaVu file, not
// the regular face standing in for all four.
TEST_F(FontFindTest, InstalledFacesMatchTheirStyles) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(FileOf(installed, kStyles[i]), kFiles[i]);
}

// The game's copy wins for the faces it has; the rest come from the installed font, as does a
// face whose copy is damaged, and a folder that is not there changes nothing.
TEST_F(FontFindTest, GameCopyWinsFaceByFace) {
    for (int i : {0, 1}) fs::copy_file(installed.Get(kStyles[i])->Name(), dir / kFiles[i]);
    std::ofstream(dir / kFiles[2]) << "not a font";
    LogCapture log;
    FontSet mixed = FontSet::FindDejaVuSans(dir.string());
    for (int i = 0; i < 4; ++i) {
        const fs::path from = fs::path(mixed.Get(kStyles[i])->Name()).parent_path();
        EXPECT_EQ(from == dir, i < 2) << kFiles[i] << " came from " << from;
        EXPECT_EQ(FileOf(mixed, kStyles[i]), kFiles[i]);
    }
    const std::string installedDir =
        fs::path(installed.Get(FontStyle::Regular)->Name()).parent_path().string();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Font: DejaVu Sans from " + dir.string() + ", " + installedDir))
        << log.Text();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, kFiles[2])) << log.Text();

    FontSet none = FontSet::FindDejaVuSans((dir / "missing").string());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(none.Get(kStyles[i])->Name(), installed.Get(kStyles[i])->Name());
}

}  // namespace
}  // namespace snip::desktop
