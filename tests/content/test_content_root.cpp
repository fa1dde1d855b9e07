// Finding the game's data folder: a chosen folder or nothing, then the installed data beside the
// executable, then the source tree; a clear message when nothing is found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "content/content_root.h"

namespace snipwell::content {
namespace {

namespace fs = std::filesystem;

class ContentRootTest : public ::testing::Test {
  protected:
    void SetUp() override { Lay(); }
    void TearDown() override { fs::remove_all(dir); }
    // A new tree: what an installed game has, what a source tree has, and an empty folder.
    void Lay() {
        dir = fs::temp_directory_path() / ("snip-content-root-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "usr/bin");
        MakeContent(dir / "usr/share/snipwell");
        MakeContent(dir / "src/content");
        fs::create_directories(dir / "empty");
    }
    static void MakeContent(const fs::path& root) {
        fs::create_directories(root / "sdk");
        std::ofstream(root / "sdk" / "settings.json") << "{}";
    }
    ContentPlaces Installed() const {
        ContentPlaces p;
        p.executable = dir / "usr/bin/snipwell";
        p.fromExecutable = "../share/snipwell";
        p.sourceTree = dir / "src/content";
        return p;
    }
    fs::path dir;
};

TEST_F(ContentRootTest, SearchOrder) {
    struct Case {
        const char* what;
        std::function<void(ContentPlaces&)> change;
        fs::path expected;  // relative to dir
    };
    const Case cases[] = {
        {"installed data beside the executable", [](ContentPlaces&) {}, "usr/share/snipwell"},
        {"the flag wins over all",
         [&](ContentPlaces& p) {
             p.chosen = dir / "empty";
             p.environment = (dir / "src/content").string();
         },
         "empty"},
        {"the environment wins over the installed data",
         [&](ContentPlaces& p) { p.environment = (dir / "src/content").string(); }, "src/content"},
        {"a developer build: no data beside the build tree's executable",
         [&](ContentPlaces& p) { p.executable = dir / "build/app/snipwell"; }, "src/content"},
        {"a folder without the SDK settings is passed over",
         [&](ContentPlaces&) { fs::remove(dir / "usr/share/snipwell/sdk/settings.json"); }, "src/content"},
        {"an unknown executable", [](ContentPlaces& p) { p.executable.clear(); }, "src/content"},
    };
    for (const Case& c : cases) {
        Lay();
        ContentPlaces p = Installed();
        c.change(p);
        ContentSearch found = FindContentRoot(p);
        EXPECT_EQ(found.root, (dir / c.expected).lexically_normal()) << c.what << ": " << found.error;
        EXPECT_TRUE(found.error.empty()) << c.what;
    }
}

// A relative chosen folder is made absolute, so the game keeps it whatever the working folder.
TEST_F(ContentRootTest, ChosenFolderIsMadeAbsolute) {
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    ContentPlaces p;
    p.chosen = "src/content/../content";
    ContentSearch found = FindContentRoot(p);
    fs::current_path(before);
    EXPECT_EQ(found.root, dir / "src/content");
}

// Nothing to play with: no fallback past a chosen folder that is not there, and a message that
// says where the search looked and how to name the folder.
TEST_F(ContentRootTest, MissingDataIsAClearError) {
    ContentPlaces flag = Installed();
    flag.chosen = dir / "nowhere";
    EXPECT_EQ(FindContentRoot(flag).error,
              "--content-dir " + (dir / "nowhere").string() + ": no such folder");

    ContentPlaces env = Installed();
    std::ofstream(dir / "a-file") << "x";
    env.environment = (dir / "a-file").string();
    EXPECT_EQ(FindContentRoot(env).error,
              "SNIPWELL_CONTENT_DIR " + (dir / "a-file").string() + ": no such folder");

    ContentPlaces none = Installed();
    fs::remove_all(dir / "usr/share");
    fs::remove_all(dir / "src");
    ContentSearch found = FindContentRoot(none);
    EXPECT_TRUE(found.root.empty());
    EXPECT_EQ(found.error, "the game's data is missing (looked for sdk/settings.json in " +
                               (dir / "usr/share/snipwell").string() + ", " + (dir / "src/content").string() +
                               "); name its folder with --content-dir DIR or SNIPWELL_CONTENT_DIR");
}

}  // namespace
}  // namespace snipwell::content
