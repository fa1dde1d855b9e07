/*
 * Drives the headless runner inside the test process, with a tiny scene of random walkers as its
 * content, and checks what comes out as text. A run goes from an argument list through
 * ParseRunnerOptions to options, then PrepareRun, then RunHeadless, which leaves a state dump that
 * is read back and compared. The scene is built by one hook and described by another, tied only by
 * object names. Other tests stop after parsing, or after PrepareRun, to check accepted flags, exit
 * statuses and messages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/headless_runner.h"
#include "engine/core/app_info.h"
#include "content/content_root.h"
#include "engine/core/random.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/service_settings.h"

namespace snipwell::app {
namespace {

// A scene whose objects wander by random steps: any non-determinism shows in the dump.
class Wanderer final : public snip::Behaviour {
public:
    void Update() override {
        // Braces evaluate their elements left to right, so x is always drawn before y and one seed
        // gives one walk.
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
    // Finds the walkers by the names the scene gave them, so both loops must keep the same names
    // and count. z is left out because no step changes it.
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

// Runs in the same dir share its "data" folder and differ only in the dump's name. The flags come
// by value, so adding the program name leaves the caller's list alone.
std::string RunOnce(const std::filesystem::path& dir, const std::string& name, uint32_t seed,
                    std::vector<const char*> clockFlags = {}) {
    clockFlags.insert(clockFlags.begin(), "snipwell");
    ParseResult parsed = ParseRunnerOptions(static_cast<int>(clockFlags.size()), clockFlags.data());
    EXPECT_FALSE(parsed.exitNow) << parsed.message;
    // These settings are applied after parsing, so they win over whatever the flags said.
    RunnerOptions o = parsed.options;
    o.headless = true;
    o.seed = seed;
    o.frames = 120;
    o.dataDir = (dir / "data").string();
    o.dumpState = (dir / name).string();
    o.quiet = true;
    // EXPECT rather than ASSERT, since ASSERT needs a function returning void. After a failure the
    // run goes on, and a dump that can't be opened comes back as an empty string.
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
    // Another seed must change the dump; otherwise the equality above would also hold for a dump
    // that ignored the random steps.
    std::string c = RunOnce(dir, "c.json", 43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a.find("\"frame\": 120"), std::string::npos) << a;
    std::filesystem::remove_all(dir);
}

// Parsing an empty dump or asking for an absent "clock" throws, which fails the calling test.
nlohmann::json ClockOfDump(const std::string& dump) { return nlohmann::json::parse(dump).at("clock"); }

TEST(HeadlessRunnerTest, ClockFlagsStartTheClockAndJumpItMidRun) {
    auto dir = std::filesystem::temp_directory_path() / ("snip-runner-clock-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    snip::ServiceSettings::Reset();
    // 120 frames are two seconds: the day ahead comes at 1 s, half an hour back at 1.5 s.
    const std::string jumped = RunOnce(dir, "jumped.json", 1,
                                       {"--clock-start", "2027-01-01T10:00:00Z", "--clock-jump", "1:+1d",
                                        "--clock-jump", "1.5:-30m"});
    nlohmann::json clock = ClockOfDump(jumped);
    // 10:00:00 plus one day, less 30 minutes, plus the two seconds played gives 09:30:02 on the
    // next day. The shift counts the jumps alone: 24h - 30m = 23h30m.
    EXPECT_EQ(clock.at("utc"), "2027-01-02T09:30:02.000Z") << jumped;
    EXPECT_EQ(clock.at("source"), "simulated");
    EXPECT_EQ(clock.at("shift"), "+23h30m");
    EXPECT_NEAR(clock.at("monotonic").get<double>(), 2.0, 1e-4) << "game time does not jump";

    // No clock flags: the fixed default start, the same on every run.
    const std::string plain = RunOnce(dir, "plain.json", 1);
    EXPECT_EQ(ClockOfDump(plain).at("utc"), "2026-01-05T09:00:02.000Z") << plain;
    EXPECT_EQ(plain, RunOnce(dir, "again.json", 1));
    std::filesystem::remove_all(dir);
}

TEST(RunnerOptionsTest, ClockFlagsAreCheckedWhenParsed) {
    const char* good[] = {"snipwell", "--clock-start", "2027-01-01T11:00:00+01:00", "--clock-jump", "30:+1d",
                          "--clock-jump", "0:-3600"};
    ParseResult r = ParseRunnerOptions(7, good);
    ASSERT_FALSE(r.exitNow) << r.message;
    ASSERT_TRUE(r.options.clockStart.has_value());
    // 11:00 at offset +01:00 is 10:00 UTC.
    EXPECT_EQ(snip::FormatUtc(*r.options.clockStart), "2027-01-01T10:00:00Z");
    ASSERT_EQ(r.options.clockJumps.size(), 2u);
    // Jumps keep the order of the flags, not of their times: the one at 30 s stays ahead of the
    // one at 0 s. A bare number is in seconds, so -3600 is one hour back.
    EXPECT_EQ(r.options.clockJumps[0].atSecond, 30.0);
    EXPECT_EQ(r.options.clockJumps[1].by, std::chrono::hours(-1));

    struct Case {
        std::vector<const char*> argv;
        const char* message;
    };
    const Case bad[] = {
        {{"snipwell", "--clock-start", "2027-01-01T10:00:00"}, "no time zone"},
        {{"snipwell", "--clock-start", "tomorrow"}, "--clock-start"},
        {{"snipwell", "--clock-jump", "+1d"}, "AT:BY"},
        {{"snipwell", "--clock-jump", "30:1 day"}, "AT:BY"},
    };
    for (const Case& c : bad) {
        ParseResult b = ParseRunnerOptions(static_cast<int>(c.argv.size()), c.argv.data());
        // argv[2] is the rejected value and labels the failure, so each case needs at least three
        // entries.
        EXPECT_TRUE(b.exitNow) << c.argv[2];
        EXPECT_EQ(b.status, 2) << c.argv[2];
        EXPECT_NE(b.message.find(c.message), std::string::npos) << b.message;
    }
}

TEST(AppInfoTest, VersionIsTheProjectVersion) {
    EXPECT_STREQ(snip::AppInfo::Version(), SNIP_PROJECT_VERSION);
    EXPECT_STREQ(snip::AppInfo::ProductName(), "Snipwell");
    EXPECT_STREQ(snip::AppInfo::PlatformName(), "Linux");
    const char* argv[] = {"snipwell", "--version"};
    ParseResult r = ParseRunnerOptions(2, argv);
    // exitNow alone is no error: --version sets it with status 0, while a bad flag gives 2.
    EXPECT_TRUE(r.exitNow);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.message, std::string("snipwell ") + SNIP_PROJECT_VERSION + "\n");
}

// --content-dir reaches the game: the run uses that folder, and one that is not there stops the
// run before anything reads it, with one line saying which.
TEST(HeadlessRunnerTest, ContentDirFlagChoosesTheDataFolder) {
    auto dir = std::filesystem::temp_directory_path() / ("snip-runner-content-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "content");
    // The argument arrays hold pointers into these strings, which must therefore outlive both
    // parses.
    const std::string content = (dir / "content").string(), missing = (dir / "none").string(),
                      data = (dir / "data").string();
    const char* good[] = {"snipwell", "--headless", "--quiet", "--data-dir", data.c_str(), "--content-dir", content.c_str()};
    ParseResult r = ParseRunnerOptions(7, good);
    ASSERT_FALSE(r.exitNow) << r.message;
    EXPECT_TRUE(PrepareRun(r.options));
    EXPECT_EQ(content::ContentRoot(), dir / "content");

    const char* bad[] = {"snipwell", "--headless", "--quiet", "--data-dir", data.c_str(), "--content-dir", missing.c_str()};
    r = ParseRunnerOptions(7, bad);
    // A missing folder still parses; PrepareRun is what refuses it.
    ASSERT_FALSE(r.exitNow) << r.message;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(PrepareRun(r.options));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "snipwell: --content-dir " + missing + ": no such folder\n");
    // The content root is shared by the whole process, so it is reset before the test's folder is
    // deleted.
    content::SetContentRoot({});
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace snipwell::app
