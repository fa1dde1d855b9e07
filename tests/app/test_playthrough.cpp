// The whole game end to end: the real executable, headless, from a fresh data folder and the
// start scene, the bot playing every level through the real input path. What the level lines
// report is checked against the saved record, the analytics file and the balance.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/prefs_store.h"
#include "tests/support/game_run.h"

namespace {

using namespace snip::test;


// Every change of the balance a run reports, in order: a level's pay ("level=" lines, +coins), a
// star's reward ("meta=star ... reward=1500 balance=2300", +reward) and a tool bought with coins
// ("meta=tool buy ... price=100 balance=300", -price), each with the balance after it.
struct BalanceChange {
    std::string line;
    double amount = 0;
    double balance = 0;
};

std::vector<BalanceChange> BalanceChanges(const std::string& out) {
    std::vector<BalanceChange> changes;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        const bool level = line.rfind("level=", 0) == 0;
        const bool buy = line.rfind("meta=tool buy ", 0) == 0;
        const bool star = line.rfind("meta=star ", 0) == 0;
        if (!level && !buy && !star) continue;
        std::map<std::string, std::string> kv = Fields(line);
        if (star && !kv.count("reward")) continue;  // no thanks: nothing paid
        const double amount = level ? std::stod(kv["coins"]) : buy ? -std::stod(kv["price"]) : std::stod(kv["reward"]);
        changes.push_back({line, amount, std::stod(kv["balance"])});
    }
    return changes;
}

/// The purchases a run reported.
int ToolsBought(const std::string& out) {
    int n = 0;
    for (const BalanceChange& c : BalanceChanges(out)) n += c.amount < 0 ? 1 : 0;
    return n;
}

int ClientCount() {
    return snip::test::ClientCount(SNIPWELL_SOURCE_CONTENT_DIR);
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
                     " --seconds " + std::to_string(150 * levels) + " --data-dir " + data.string() + " --dump-state " +
                     (dir / dump).string() + remoteFlag);
    }

    /// Later runs take these remote values (a JSON object of them).
    void UseRemoteValues(const std::string& values) {
        std::ofstream(dir / "remote.json") << values;
        remoteFlag = " --remote-template " + (dir / "remote.json").string();
    }

    /// Remote values that price the decorations (and with `tools`, the tools too) out of the bot's
    /// reach, for tests of one feature that the others' purchases and XP would blur.
    static std::string OutOfReach(bool tools) {
        std::string values = R"({"Decor_Items_Cost": "Sofa,99999,99999 Desk,99999,99999 Plant,99999,99999 Lamp,99999,99999 Chair,99999,99999 Mirror,99999,99999")";
        if (tools) values += R"(, "Tool_unlock_coins": "99999")";
        return values + "}";
    }

    /// The saved progress record, read from the preference store the game wrote.
    nlohmann::json SavedRecord() { return snip::test::SavedRecord(data); }

    /// The SDK's session counter as the last run stored it; -1 when absent.
    float SessionNumber() {
        snip::PrefsStore store(data / "prefs.sqlite3");
        return store.GetFloat("sessionNumber", -1.0f);
    }

    std::map<std::string, int> LevelClears() { return snip::test::LevelClears(data); }
    std::map<std::string, int> DecorationPurchases() { return snip::test::DecorationPurchases(data); }

    /// Every level 1..n ended once, in order; the levels' pay, the star rewards and the training
    /// centre's earnings less the tools, stations and decorations bought add up to each balance
    /// shown (money = payouts - purchases), and each decoration bought has its analytics event;
    /// the level index wrapped to 0; the record and the analytics agree.
    void CheckWholeGame(const std::vector<LevelLine>& lines, const std::string& out) {
        const int n = ClientCount();
        ASSERT_EQ(static_cast<int>(lines.size()), n) << out;
        for (int i = 0; i < n; ++i) EXPECT_EQ(lines[i].level, i + 1) << out;
        const double sum = CheckBalances(out);
        EXPECT_GT(ToolsBought(out), 0) << "the bot shops for tools between levels";
        std::map<std::string, int> bought;
        for (const DecorLine& d : DecorLines(out))
            if (!d.video) ++bought[d.item];
        EXPECT_EQ(bought, DecorationPurchases()) << "one analytics event per decoration bought with money";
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

    /// Events of `service` named `name` in analytics.jsonl, as "param=value" of `param`.
    std::vector<std::string> Analytics(const std::string& service, const std::string& name, const std::string& param) {
        std::vector<std::string> found;
        std::ifstream in(data / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
            if (e.is_discarded() || e.value("service", "") != service || e.value("name", "") != name) continue;
            found.push_back(param + "=" + e["params"].value(param, ""));
        }
        return found;
    }

    std::filesystem::path dir, data;
    std::string remoteFlag;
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
    // Before the wash the bot bought a shampoo bottle with the first level's pay.
    EXPECT_NE(out.find("meta=tool buy set=Shampoo item=1 price=100 balance=100"), std::string::npos) << out;
    EXPECT_EQ(lines[1].balance, 300.0);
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
    // The first level's pay, less what the resumed game spent on tools while the client waited.
    EXPECT_EQ(state["money"].value("Value", 0.0) * std::pow(10.0, state["money"].value("Exp", 0)),
              200.0 - 100.0 * ToolsBought(b))
        << b;
    EXPECT_TRUE(state.value("onboarding_done", false));
    EXPECT_EQ(LevelClears().size(), 3u) << "a level was cleared again";
    EXPECT_EQ(SessionNumber(), 2.0f);
}

// Five levels from the first start earn half a star and then the first star. The half star's
// apron offer and the star's celebration open over the level's end; the bot takes both by video,
// the next face client wears the new apron, and a restarted game keeps stars, XP and apron.
TEST_F(PlaythroughTest, BotEarnsAnApronAndAStarByVideoAndARestartKeepsThem) {
    // The XP of levels alone (a decoration's would come between).
    UseRemoteValues(OutOfReach(false));
    std::string out = Play(5, "perfect", "end.json");
    std::vector<LevelLine> lines = LevelLines(out);
    ASSERT_EQ(lines.size(), 5u) << out;
    // 50 XP a liked level against targets of 100, 150, 200.
    const std::vector<std::pair<std::string, std::string>> rating = {
        {"50/100", "0.25"}, {"0/150", "0.50"}, {"50/150", "0.67"}, {"100/150", "0.83"}, {"0/200", "1.00"}};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].xp, rating[i].first) << "level " << lines[i].level;
        EXPECT_EQ(lines[i].stars, rating[i].second) << "level " << lines[i].level;
        EXPECT_EQ(lines[i].coins, 200.0) << "a star's reward is no level's pay";
    }
    // The star's reward is one of the balance's changes; the walk checks every line's balance.
    const std::vector<std::string> meta = MetaLines(out);
    ASSERT_EQ(meta.size(), 2u) << out;
    EXPECT_EQ(meta[0], "meta=apron apron=1 video worn=1 next=2");
    EXPECT_EQ(meta[1].rfind("meta=star star=1 video reward=1500 balance=", 0), 0u) << meta[1];
    const double expected = CheckBalances(out);
    const nlohmann::json record = SavedRecord();
    EXPECT_NEAR(record["money"].value("Value", 0.0) * std::pow(10.0, record["money"].value("Exp", 0)), expected,
                1e-6 * expected)
        << "the star's reward is saved";
    EXPECT_EQ(Analytics("firebase", "Star_Earn", "Star"), (std::vector<std::string>{"Star=1"}));
    EXPECT_EQ(Analytics("firebase", "Apron_RV", "Apron"), (std::vector<std::string>{"Apron=2"}));
    std::vector<std::string> ratingVideos;
    for (const std::string& p : Analytics("firebase", "ad_rewarded", "placement"))
        if (p == "placement=ApronUnlock" || p == "placement=StarRating") ratingVideos.push_back(p);
    EXPECT_EQ(ratingVideos, (std::vector<std::string>{"placement=ApronUnlock", "placement=StarRating"}));

    // The next run celebrates nothing again; level 6 is a face client, in the apron won (looked at
    // without the bot, which would be off to the training centre).
    std::string next = Shell(std::string(SNIPWELL_EXECUTABLE) + " --headless --bot --progress --quiet --seed 11 --seconds 20 --data-dir " +
                             data.string());
    EXPECT_TRUE(MetaLines(next).empty()) << "nothing earned is celebrated again: " << next;
    Shell(std::string(SNIPWELL_EXECUTABLE) + " --headless --quiet --seconds 20 --data-dir " + data.string() +
          " --dump-state " + (dir / "next.json").string());
    std::ifstream in(dir / "next.json");
    nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    EXPECT_EQ(state["client"].value("template", ""), "Blue_Streak") << state.dump(2);
    EXPECT_EQ(state["rating"].value("cycle", -1), 2) << state.dump(2);
    EXPECT_EQ(state["rating"].value("xp", -1), 0);
    EXPECT_EQ(state["rating"].value("target", -1), 200);
    EXPECT_DOUBLE_EQ(state["rating"].value("stars", -1.0), 1.0);
    EXPECT_EQ(state["aprons"].value("worn", -1), 1);
    EXPECT_EQ(state["aprons"]["unlocked"], nlohmann::json::array({0, 1}));
    EXPECT_EQ(state["aprons"].value("client_cape", ""), "Apron Cherry");
}

// A game killed the moment a tool was bought (kill -9 as the line reporting it comes out, as a
// phone's battery could end it) has both records in its store: the money is spent and the tool
// is the player's, and a restarted game starts from them.
TEST_F(PlaythroughTest, AGameKilledRightAfterABuyKeepsTheMoneySpentAndTheTool) {
    std::string buy;
    const GameRun run = RunKillable(std::string(SNIPWELL_EXECUTABLE) +
                                        " --headless --bot --progress --quiet --seed 11 --seconds 300 --data-dir " +
                                        data.string(),
                                    [&buy](const std::string& line) {
                                        if (line.rfind("meta=tool buy ", 0) == 0) buy = line + "\n";
                                        return !buy.empty();
                                    });
    ASSERT_FALSE(buy.empty()) << "no tool was bought:\n" << run.out;
    ASSERT_TRUE(run.killed) << "the game ended before the kill";
    EXPECT_EQ(buy, "meta=tool buy set=Shampoo item=1 price=100 balance=100\n");

    nlohmann::json record = SavedRecord();
    EXPECT_EQ(record["money"].value("Value", 0.0) * std::pow(10.0, record["money"].value("Exp", 0)), 100.0)
        << record.dump();
    {
        snip::PrefsStore store(data / "prefs.sqlite3");
        EXPECT_EQ(store.GetString("Tool_Shampoo_1", ""), "{\"IsUnlock\":true}");
        EXPECT_EQ(store.GetInt("Shampoo_item", -1), 1);
    }
    // Started again without the bot, the salon shows the same.
    Shell(std::string(SNIPWELL_EXECUTABLE) + " --headless --quiet --seconds 20 --data-dir " + data.string() +
          " --dump-state " + (dir / "again.json").string());
    std::ifstream in(dir / "again.json");
    nlohmann::json again = nlohmann::json::parse(in, nullptr, false);
    EXPECT_EQ(again["money"].value("Value", 0.0) * std::pow(10.0, again["money"].value("Exp", 0)), 100.0);
    const nlohmann::json& shampoo = again["tools"]["sets"][1];
    EXPECT_EQ(shampoo.value("set", ""), "Shampoo");
    EXPECT_EQ(shampoo.value("selected", -1), 1);
    EXPECT_TRUE(shampoo["variants"][1].value("unlocked", false)) << again.dump(2);
}

// The training centre over two runs a day apart. In the first the bot reaches level index 3,
// where the home screen's training button shows, opens the centre, places the free item, buys
// another with the coins of its levels, takes both upgrades and goes back to the salon (the tools
// and decorations priced out of its reach, so the coins are there). The second starts a day later
// by the wall clock: the centre shows the away cash, two clients for every station and no more,
// and the bot collects it. Each line's balance and the saved records add up.
TEST_F(PlaythroughTest, TheTrainingCentreEarnsWhileTheGameIsClosed) {
    UseRemoteValues(OutOfReach(true));
    std::string a = Play(5, "perfect", "a.json");
    std::vector<std::map<std::string, std::string>> visit = TrainingLines(a);
    ASSERT_FALSE(visit.empty()) << a;
    EXPECT_EQ(visit[0]["what"], "enter");
    EXPECT_EQ(visit[0]["level"], "4") << "the training button shows from level index 3";
    std::map<std::string, int> done;
    for (auto& l : visit)
        ++done[l["what"] + (l.count("how") ? ":" + l["how"] : l.count("kind") ? ":" + l["kind"] : "")];
    EXPECT_EQ(done["place:free"], 1) << a;
    EXPECT_GE(done["place:coins"], 1) << a;
    EXPECT_GE(done["upgrade:earning"], 1) << a;
    EXPECT_GE(done["upgrade:speed"], 1) << a;
    EXPECT_GE(done["back"], 1) << a;
    const double afterA = CheckBalances(a, 0.0);
    EXPECT_NEAR(
        SavedRecord()["money"].value("Value", 0.0) * std::pow(10.0, SavedRecord()["money"].value("Exp", 0)),
        afterA, 1e-6 * afterA);

    // The stations and the economy as the first run left them.
    snip::PrefsStore store(data / "prefs.sqlite3");
    nlohmann::json economy = nlohmann::json::parse(store.GetString("IdleGameData", "{}"));
    EXPECT_FALSE(economy.value("IsFirstUpdate", true));
    EXPECT_LT(economy.value("Speed", 99.0), 6.0) << "one speed upgrade at least";
    const double earning =
        economy["Earning"].value("Value", 0.0) * std::pow(10.0, economy["Earning"].value("Exp", 0));
    EXPECT_GT(earning, 1.0);
    std::ifstream designed(std::string(SNIPWELL_SOURCE_CONTENT_DIR) + "/data/training.json");
    const nlohmann::json kinds = nlohmann::json::parse(designed)["items"];
    double twoClientsEach = 0;
    int stations = 0;
    for (int slot = 1; slot <= 10; ++slot) {
        const int kind = store.GetInt("Box_Data" + std::to_string(slot), -1);
        if (kind < 0) continue;
        ++stations;
        twoClientsEach += 2 * kinds[static_cast<size_t>(kind)].value("EarningPerClient", 0.0) * earning;
    }
    EXPECT_EQ(stations, done["place:free"] + done["place:coins"]);

    // A day later.
    std::ifstream dumpA(dir / "a.json");
    const std::string endOfA = nlohmann::json::parse(dumpA)["clock"].value("utc", "");
    ASSERT_FALSE(endOfA.empty());
    const std::string dayLater = Shell("date -u -d '" + endOfA + " + 1 day' +%Y-%m-%dT%H:%M:%SZ");
    std::string b =
        Shell(std::string(SNIPWELL_EXECUTABLE) +
              " --headless --bot --progress --quiet --seed 12 --levels 1 --seconds 400 --clock-start " +
              dayLater.substr(0, dayLater.find('\n')) + " --data-dir " + data.string() + remoteFlag);
    std::vector<std::map<std::string, std::string>> back = TrainingLines(b);
    ASSERT_GE(back.size(), 2u) << b;
    EXPECT_EQ(back[0]["what"], "enter") << b;
    EXPECT_EQ(back[1]["what"], "away") << "the popup is the first thing collected: " << b;
    EXPECT_EQ(std::stoi(back[1]["stations"]), stations);
    EXPECT_EQ(back[1]["most"], "2");
    EXPECT_NEAR(std::stod(back[1]["cash"]), twoClientsEach, 1e-3)
        << "two clients for every station, however long";
    const double afterB = CheckBalances(b, afterA);
    EXPECT_NEAR(
        SavedRecord()["money"].value("Value", 0.0) * std::pow(10.0, SavedRecord()["money"].value("Exp", 0)),
        afterB, 1e-6 * afterB);
}

// From a fresh start the bot follows the first decoration hint to the sofa, and later the hand to
// whatever it can pay; the balances add up with the purchases. A new run shows every decoration
// at the level bought, with that level's model in the salon.
TEST_F(PlaythroughTest, BotDecoratesTheSofaFirstAndANewRunShowsTheModels) {
    std::string a = Play(6, "perfect", "a.json");
    const std::vector<DecorLine> bought = DecorLines(a);
    ASSERT_GE(bought.size(), 2u) << a;
    EXPECT_EQ(bought[0].item, "Sofa") << a;
    EXPECT_EQ(bought[0].level, 1);
    CheckBalances(a, 0.0);
    std::map<std::string, int> levels;
    for (const DecorLine& d : bought) levels[d.item] = d.level;

    Shell(std::string(SNIPWELL_EXECUTABLE) + " --headless --quiet --seed 11 --seconds 20 --data-dir " + data.string() +
          " --dump-state " + (dir / "b.json").string());
    std::ifstream in(dir / "b.json");
    nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(state.contains("decorations")) << state.dump(2);
    ASSERT_EQ(state["decorations"].size(), 6u);
    for (const nlohmann::json& d : state["decorations"]) {
        const std::string name = d.value("name", "");
        const int level = levels.count(name) ? levels[name] : 0;
        EXPECT_EQ(d.value("level", -1), level) << name;
        EXPECT_EQ(d.value("shown", ""), name + "_L" + std::to_string(level)) << name;
    }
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
// liked, then a dislike), not the work. The counter lives as long as the salon scene, so a visit
// to the training centre, which loads the salon afresh on the way back, starts it again. A few
// levels end with Next after the last hair would not go, so the pay checked is the Next share or
// more.
TEST_F(PlaythroughTest, BotPlaysEveryLevel) {
    const int n = ClientCount();
    std::string out = Play(n, "perfect", "end.json");
    std::vector<LevelLine> lines = LevelLines(out);
    CheckWholeGame(lines, out);
    int counter = 0;
    std::istringstream in(out);
    for (std::string text; std::getline(in, text);) {
        if (text.rfind("meta=training back", 0) == 0) counter = 0;
        if (text.rfind("level=", 0) != 0) continue;
        const LevelLine l = LevelLines(text)[0];
        if (l.client.rfind("Surprise_", 0) == 0) {
            ++counter;
            EXPECT_EQ(l.verdict, counter >= 3 ? "disliked" : "liked")
                << "level " << l.level << " " << l.client;
            if (counter >= 3) counter = 0;
        } else {
            EXPECT_EQ(l.verdict, "liked") << "level " << l.level << " " << l.client;
        }
        const double base = l.coins >= 500 ? l.coins - 500 : l.coins;
        EXPECT_TRUE(base >= 150 && base <= 200)
            << "level " << l.level << " " << l.client << " paid " << l.coins;
    }
    EXPECT_GE(TrainingLines(out).size(), 6u) << "the centre is visited";
    std::ifstream dump(dir / "end.json");
    nlohmann::json end = nlohmann::json::parse(dump, nullptr, false);
    EXPECT_EQ(end.value("level_index", -1), 0) << out;
    // Every fourth level the meter's offer came and its video won the tool; what was for coins
    // the bot bought: by the end every variant is the player's.
    const auto count = [&out](const std::string& what) {
        size_t found = 0;
        for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++found;
        return found;
    };
    EXPECT_GT(count("meta=tool offer "), 0u) << out;
    EXPECT_EQ(count("meta=tool won "), count("meta=tool offer ")) << out;
    for (const auto& set : end["tools"]["sets"])
        for (const auto& variant : set["variants"]) EXPECT_TRUE(variant.value("unlocked", false)) << set.dump();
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
    // The sloppy bot turns down every second offer of the meter.
    EXPECT_NE((a + b).find("meta=tool declined "), std::string::npos) << a + b;
}

}  // namespace
