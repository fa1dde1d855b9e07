#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/headless_runner.h"
#include "content/content_root.h"
#include "engine/core/random.h"
#include "engine/scene/scene_manager.h"

namespace snipwell::app {
namespace {

// A scene whose objects wander by random steps: any non-determinism shows in the dump.
class Wanderer final : public snip::Behaviour {
public:
    void Update() override {
        transform()->Translate({snip::Random::Range(-1.0f, 1.0f), snip::Random::Range(-1.0f, 1.0f), 0});
    }
};

GameHooks WanderHooks() {
    GameHooks hooks;
    hooks.install = [](snip::World& w) {
        w.GetSystem<snip::SceneManager>().Register(0, "wander", [](snip::World& world, snip::Scene&) {
            for (int i = 0; i < 3; ++i) world.CreateGameObject("w" + std::to_string(i))->AddComponent<Wanderer>();
        });
    };
    hooks.describe = [](snip::World& w) {
        nlohmann::ordered_json j;
        for (int i = 0; i < 3; ++i) {
            snip::Vector3 p = w.Find("w" + std::to_string(i))->transform()->position();
            j["positions"].push_back({p.x, p.y});
        }
        return j;
    };
    return hooks;
}

std::string RunOnce(const std::filesystem::path& dir, const std::string& name, uint32_t seed) {
    RunnerOptions o;
    o.headless = true;
    o.seed = seed;
    o.frames = 120;
    o.dataDir = (dir / "data").string();
    o.dumpState = (dir / name).string();
    o.quiet = true;
    EXPECT_TRUE(PrepareRun(o));
    EXPECT_EQ(RunHeadless(o, WanderHooks()), 0);
    std::ifstream in(o.dumpState);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(HeadlessRunnerTest, SameFlagsGiveIdenticalDumps) {
    auto dir = std::filesystem::temp_directory_path() / ("snip-runner-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string a = RunOnce(dir, "a.json", 42);
    std::string b = RunOnce(dir, "b.json", 42);
    std::string c = RunOnce(dir, "c.json", 43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a.find("\"frame\": 120"), std::string::npos) << a;
    std::filesystem::remove_all(dir);
}

// --content-dir reaches the game: the run uses that folder, and one that is not there stops the
// run before anything reads it, with one line saying which.
TEST(HeadlessRunnerTest, ContentDirFlagChoosesTheDataFolder) {
    auto dir = std::filesystem::temp_directory_path() / ("snip-runner-content-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "content");
    const std::string content = (dir / "content").string(), missing = (dir / "none").string(),
                      data = (dir / "data").string();
    const char* good[] = {"snipwell", "--headless", "--quiet", "--data-dir", data.c_str(), "--content-dir", content.c_str()};
    ParseResult r = ParseRunnerOptions(7, good);
    ASSERT_FALSE(r.exitNow) << r.message;
    EXPECT_TRUE(PrepareRun(r.options));
    EXPECT_EQ(content::ContentRoot(), dir / "content");

    const char* bad[] = {"snipwell", "--headless", "--quiet", "--data-dir", data.c_str(), "--content-dir", missing.c_str()};
    r = ParseRunnerOptions(7, bad);
    ASSERT_FALSE(r.exitNow) << r.message;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(PrepareRun(r.options));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "snipwell: --content-dir " + missing + ": no such folder\n");
    content::SetContentRoot({});
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace snipwell::app
