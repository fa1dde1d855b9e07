// The whole game end to end: the real executable, headless, from a fresh data folder and the
// start scene, the bot playing every level through the real input path. What the level lines
// report is checked against the saved record, the analytics file and the balance.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/prefs_store.h"

namespace {

std::string Shell(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("{ " + command + "; } 2>&1").c_str(), "r"), pclose);
    std::string out;
    char buf[4096];
    while (pipe && std::fgets(buf, sizeof buf, pipe.get())) out += buf;
    return out;
}

struct LevelLine {
    int level = 0;
    std::string client;
    std::string verdict;
    double coins = 0;
    double balance = 0;
};

// "level=3 client=Man_Beard verdict=liked coins=200 balance=600"
std::vector<LevelLine> LevelLines(const std::string& out) {
    std::vector<LevelLine> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("level=", 0) != 0) continue;
        std::map<std::string, std::string> kv;
        std::istringstream words(line);
        std::string w;
        while (words >> w)
            if (size_t eq = w.find('='); eq != std::string::npos) kv[w.substr(0, eq)] = w.substr(eq + 1);
        lines.push_back({std::stoi(kv["level"]), kv["client"], kv["verdict"], std::stod(kv["coins"]), std::stod(kv["balance"])});
    }
    return lines;
}

int ClientCount() {
    std::ifstream in(std::string(SNIPWELL_SOURCE_CONTENT_DIR) + "/data/clients.json");
    return static_cast<int>(nlohmann::json::parse(in)["clients"].size());
}

class PlaythroughTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("snip-play-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        data = dir / "data";
        // The player is outside the consent countries, so the game starts at once.
        std::filesystem::create_directories(data);
        std::ofstream(data / "services.json") << R"({"region": {"device_region": "US"}})";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// Plays `levels` levels headless in the data folder; the output of the run.
    std::string Play(int levels, const std::string& skill, const std::string& dump) {
        return Shell(std::string(SNIPWELL_EXECUTABLE) + " --headless --bot --progress --quiet --seed 11 --bot-skill " + skill +
                     " --levels " + std::to_string(levels) +
                     // A stuck level ends the run instead of the test's time-out.
                     " --seconds " + std::to_string(150 * levels) + " --data-dir " + data.string() + " --dump-state " + (dir / dump).string());
    }

    /// The saved progress record, read from the preference store the game wrote.
    nlohmann::json SavedRecord() {
        snip::PrefsStore store(data / "prefs.sqlite3");
        return nlohmann::json::parse(store.GetString("SaveData", "{}"));
    }

    /// The SDK's session counter as the last run stored it; -1 when absent.
    float SessionNumber() {
        snip::PrefsStore store(data / "prefs.sqlite3");
        return store.GetFloat("sessionNumber", -1.0f);
    }

    /// Level-clear events in analytics.jsonl, counted by level text per service.
    std::map<std::string, int> LevelClears() {
        std::map<std::string, int> counts;
        std::ifstream in(data / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
            if (e.is_discarded()) continue;
            const std::string service = e.value("service", "");
            const std::string name = e.value("name", "");
            if (service == "firebase" && name == "Level_Clear") ++counts["firebase " + e["params"].value("Level", "")];
            if (service == "facebook" && name == "Level_Clear") ++counts["facebook " + e["params"].value("Level_Clear", "")];
            if (service == "gameanalytics" && name.rfind("LevelClear:Level:", 0) == 0) ++counts["gameanalytics " + name];
        }
        return counts;
    }

    /// Every level 1..n ended once, in order, with pay that adds up to each balance shown; the
    /// level index wrapped to 0; the record and the analytics agree.
    void CheckWholeGame(const std::vector<LevelLine>& lines, const std::string& out) {
        const int n = ClientCount();
        ASSERT_EQ(static_cast<int>(lines.size()), n) << out;
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(lines[i].level, i + 1) << out;
            sum += lines[i].coins;
            EXPECT_DOUBLE_EQ(lines[i].balance, sum) << "level " << lines[i].level;
        }
        nlohmann::json record = SavedRecord();
        EXPECT_EQ(record.value("Client", -1), 0) << record.dump();
        EXPECT_TRUE(record.value("IsOnBoard", false)) << record.dump();
        const double saved = record["money"].value("Value", 0.0) * std::pow(10.0, record["money"].value("Exp", 0));
        EXPECT_NEAR(saved, sum, 1e-6 * sum) << record.dump();

        std::map<std::string, int> clears = LevelClears();
        for (int level = 1; level <= n; ++level) {
            const std::string l = std::to_string(level);
            EXPECT_EQ(clears["firebase Level " + l], 1) << "level " << l;
            EXPECT_EQ(clears["facebook Level " + l], 1) << "level " << l;
            EXPECT_EQ(clears["gameanalytics LevelClear:Level:" + l], 1) << "level " << l;
        }
        EXPECT_EQ(static_cast<int>(clears.size()), 3 * n) << "level clears of levels never played";
    }

    std::filesystem::path dir, data;
};

// The first level through the real input path, from the first start: the onboarding, the
// client's haircut worked by the finger, tap to continue and the plain claim. The level line, the
// saved record and the analytics agree on one cleared level and its pay.
TEST_F(PlaythroughTest, BotPlaysTheFirstLevel) {
    std::string out = Play(1, "perfect", "end.json");
    std::vector<LevelLine> lines = LevelLines(out);
    ASSERT_EQ(lines.size(), 1u) << out;
    EXPECT_EQ(lines[0].level, 1);
    EXPECT_EQ(lines[0].client, "Boy_Trim");
    // The perfect bot clears the hair without wearing through the style under it.
    EXPECT_EQ(lines[0].verdict, "liked") << out;
    // The haircut completed itself: a full bar pays 2 x 100.
    EXPECT_EQ(lines[0].coins, 200.0) << out;
    EXPECT_EQ(lines[0].balance, 200.0);
    nlohmann::json record = SavedRecord();
    EXPECT_EQ(record.value("Client", -1), 1) << record.dump();
    EXPECT_TRUE(record.value("IsOnBoard", false));
    EXPECT_EQ(record["money"].value("Value", 0.0) * std::pow(10.0, record["money"].value("Exp", 0)), 200.0);
    std::map<std::string, int> clears = LevelClears();
    EXPECT_EQ(clears["firebase Level 1"], 1);
    EXPECT_EQ(clears["facebook Level 1"], 1);
    EXPECT_EQ(clears["gameanalytics LevelClear:Level:1"], 1);
    EXPECT_EQ(clears.size(), 3u);
}

// The second level is a wash: the lather must reach the share that brings the water tool, the
// rinse must wash the foam away, and a wash that ends the level pays as finished.
TEST_F(PlaythroughTest, BotLathersAndRinsesTheSecondLevel) {
    std::string out = Play(2, "perfect", "end.json");
    std::vector<LevelLine> lines = LevelLines(out);
    ASSERT_EQ(lines.size(), 2u) << out;
    EXPECT_EQ(lines[1].level, 2);
    EXPECT_EQ(lines[1].client, "Girl_Shampoo");
    EXPECT_EQ(lines[1].verdict, "liked") << out;
    EXPECT_EQ(lines[1].coins, 200.0) << out;
    EXPECT_EQ(lines[1].balance, 400.0);
    EXPECT_EQ(SavedRecord().value("Client", -1), 2);
}

// A second process resumes where the first stopped: the saved level's client comes in, with the
// balance kept, and nothing is cleared again. Each start counts one more session.
TEST_F(PlaythroughTest, RestartedGameResumesTheSavedLevel) {
    std::string a = Play(1, "perfect", "a.json");
    ASSERT_EQ(LevelLines(a).size(), 1u) << a;
    EXPECT_EQ(SessionNumber(), 1.0f);
    std::string b = Shell(std::string(SNIPWELL_EXECUTABLE) + " --headless --bot --progress --quiet --seed 11 --seconds 20 --data-dir " +
                          data.string() + " --dump-state " + (dir / "b.json").string());
    EXPECT_TRUE(LevelLines(b).empty()) << b;
    std::ifstream in(dir / "b.json");
    nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    EXPECT_EQ(state.value("level_index", -1), 1) << state.dump(2);
    EXPECT_EQ(state["client"].value("template", ""), "Girl_Shampoo") << state.dump(2);
    EXPECT_EQ(state["money"].value("Value", 0.0) * std::pow(10.0, state["money"].value("Exp", 0)), 200.0);
    EXPECT_TRUE(state.value("onboarding_done", false));
    EXPECT_EQ(LevelClears().size(), 3u) << "a level was cleared again";
    EXPECT_EQ(SessionNumber(), 2.0f);
}

// Single levels started from their saved index, each played to its claim: a special client is
// played only after its video (watched to the end, it starts the level and pays the special
// client's 500 on top), and a spa level whose first task is the spa starts behind the target-style
// prompt that the bot has to dismiss before it steams.
struct SavedLevel {
    const char* name;
    int index;
    const char* client;
    double coins;
    int specialVideos;

    friend void PrintTo(const SavedLevel& l, std::ostream* os) { *os << l.name; }
};

class SavedLevelTest : public PlaythroughTest, public ::testing::WithParamInterface<SavedLevel> {
  protected:
    int RewardedVideos(const std::string& placement) {
        int n = 0;
        std::ifstream in(data / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
            if (!e.is_discarded() && e.value("service", "") == "firebase" &&
                e.value("name", "") == "ad_rewarded" && e["params"].value("placement", "") == placement)
                ++n;
        }
        return n;
    }
    /// Full-screen ads asked of the SDK before the level started (one per tap on a video button).
    int AdsAskedBeforeTheLevel() {
        int n = 0;
        std::ifstream in(data / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
            if (e.is_discarded() || e.value("service", "") != "firebase") continue;
            const std::string name = e.value("name", "");
            if (name == "Level_Start") break;
            if (name == "interstitialCalled" || name == "rewardedCall") ++n;
        }
        return n;
    }
};

TEST_P(SavedLevelTest, BotPlaysTheLevelToItsClaim) {
    const SavedLevel c = GetParam();
    {
        snip::PrefsStore store(data / "prefs.sqlite3");
        nlohmann::json record = {{"money", {{"Value", 0.0}, {"Exp", 0}}},
                                 {"Sound", true},
                                 {"Music", true},
                                 {"Haptic", true},
                                 {"Client", c.index},
                                 {"IsOnBoard", true}};
        store.SetString("SaveData", record.dump());
    }
    std::string out = Play(1, "perfect", "end.json");
    std::vector<LevelLine> lines = LevelLines(out);
    ASSERT_EQ(lines.size(), 1u) << out;
    EXPECT_EQ(lines[0].level, c.index + 1);
    EXPECT_EQ(lines[0].client, c.client);
    EXPECT_EQ(lines[0].verdict, "liked") << out;
    EXPECT_EQ(lines[0].coins, c.coins) << out;
    EXPECT_EQ(SavedRecord().value("Client", -1), c.index + 1);
    EXPECT_EQ(RewardedVideos("SpecialClient"), c.specialVideos) << "one video for the special client";
    // One request per shown ad: while the video is still loading an interstitial may serve the
    // first tap and pay nothing, so the bot asks once more, but never taps during an ad.
    EXPECT_LE(AdsAskedBeforeTheLevel(), 2 * c.specialVideos) << "the bot watches the video without tapping again";
    EXPECT_EQ(LevelClears()["firebase Level " + std::to_string(c.index + 1)], 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, SavedLevelTest,
                         ::testing::Values(SavedLevel{"SpecialClient", 7, "Red_Beard", 700.0, 1},
                                           SavedLevel{"SpaFirst", 11, "Spa_Day", 200.0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// The whole game in one process with the perfect bot. Every client likes the work except the
// third surprise client in a row: surprise verdicts follow the surprise counter's cycle (liked,
// liked, then a dislike), not the work. A few levels end with Next after the last hair would not
// go, so the pay checked is the Next share or more.
TEST_F(PlaythroughTest, BotPlaysEveryLevel) {
    const int n = ClientCount();
    std::string out = Play(n, "perfect", "end.json");
    std::vector<LevelLine> lines = LevelLines(out);
    CheckWholeGame(lines, out);
    std::vector<std::string> surprise;
    for (const LevelLine& l : lines) {
        if (l.client.rfind("Surprise_", 0) == 0) surprise.push_back(l.verdict);
        else EXPECT_EQ(l.verdict, "liked") << "level " << l.level << " " << l.client;
        const double base = l.coins >= 500 ? l.coins - 500 : l.coins;
        EXPECT_TRUE(base >= 150 && base <= 200)
            << "level " << l.level << " " << l.client << " paid " << l.coins;
    }
    EXPECT_EQ(surprise, (std::vector<std::string>{"liked", "liked", "disliked", "liked"}));
    std::ifstream dump(dir / "end.json");
    nlohmann::json end = nlohmann::json::parse(dump, nullptr, false);
    EXPECT_EQ(end.value("level_index", -1), 0) << out;
}

// The whole game over two processes with the sloppy bot: the second resumes at the saved level,
// no level is played twice, and the bot's mistakes show as both verdicts.
TEST_F(PlaythroughTest, RestartedSloppyGameClearsEveryLevelOnce) {
    const int n = ClientCount();
    const int first = n / 2;
    std::string a = Play(first, "sloppy", "a.json");
    std::vector<LevelLine> lines = LevelLines(a);
    ASSERT_EQ(static_cast<int>(lines.size()), first) << a;
    EXPECT_EQ(SavedRecord().value("Client", -1), first);
    std::string b = Play(n - first, "sloppy", "b.json");
    std::vector<LevelLine> more = LevelLines(b);
    lines.insert(lines.end(), more.begin(), more.end());
    CheckWholeGame(lines, a + b);
    int liked = 0, disliked = 0;
    for (const LevelLine& l : lines) (l.verdict == "liked" ? liked : disliked) += 1;
    EXPECT_GT(liked, 0);
    EXPECT_GT(disliked, 0);
}

}  // namespace
