// About two weeks of a player's life with the game, from a fresh data folder: two or three
// sessions a day, each a process of its own of the real executable with the bot playing, started
// hours or days after the one before by the wall clock, and some of them killed with SIGKILL
// right after a level's claim at a level drawn from a seeded generator. The player is in Germany,
// so the first session passes the consent screens. At the end the lines the sessions printed and
// what the game saved must agree: the balance, the levels and their analytics, the XP and stars,
// the tools, decorations and stations bought, the away cash and the consent choices.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/prefs_store.h"
#include "tests/support/game_run.h"

namespace {

using namespace snip::test;

/// One session: when it starts (days and minutes after the first morning), how many levels it
/// plays, and after which of its level lines it is killed (0: it ends by itself).
struct Session {
    int day = 0;
    int minute = 0;  // of the day
    int levels = 0;
    int killAfter = 0;
    unsigned seed = 0;
};

/// `days` days of two or three sessions each, at a random time in the morning, the afternoon and
/// the evening (so the sessions of a day lie hours apart, longer than any session lasts); about
/// one in four of those that play two levels or more killed.
std::vector<Session> Schedule(unsigned seed, int days, int minLevels, int maxLevels) {
    std::mt19937 random(seed);
    auto in = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::vector<Session> sessions;
    for (int day = 0; day < days; ++day) {
        // Two or three: one of the three times of day may be left out.
        const int skip = in(0, 1) == 0 ? in(0, 2) : -1;
        for (int k = 0; k < 3; ++k) {
            if (k == skip) continue;
            Session s;
            s.day = day;
            s.minute = (8 + 5 * k) * 60 + in(0, 90);
            s.levels = in(minLevels, maxLevels);
            s.killAfter = s.levels > 1 && in(0, 3) == 0 ? in(1, s.levels - 1) : 0;
            s.seed = static_cast<unsigned>(sessions.size() + 1);
            sessions.push_back(s);
        }
    }
    return sessions;
}

/// The wall clock of a session's start: the first morning is 2027-03-01.
std::string StartOf(const Session& s) {
    char text[64];
    std::snprintf(text, sizeof text, "2027-03-%02dT%02d:%02d:00Z", 1 + s.day, s.minute / 60, s.minute % 60);
    return text;
}

/// The rating's rules as the game's data gives them.
struct Rating {
    int start = 0, step = 0, liked = 0, disliked = 0, decor = 0;
    int xp = 0, cycle = 0;

    int Target() const { return start + cycle * step; }
    void Add(int value) {
        // The screen adds XP ten at a time; no step ever passes two targets.
        xp += value;
        if (xp >= Target()) xp -= Target(), ++cycle;
    }
    /// In single precision, as the game keeps them (1.425 shows as 1.42).
    float Stars() const {
        return static_cast<float>(cycle) * 0.5f +
               static_cast<float>(xp) / static_cast<float>(Target()) * 0.5f;
    }
};

Rating RatingRules() {
    std::ifstream in(std::string(SNIPWELL_SOURCE_CONTENT_DIR) + "/data/rating.json");
    const nlohmann::json all = nlohmann::json::parse(in);
    const nlohmann::json& r = all["SalonRating"];
    Rating rules;
    rules.start = r.value("StartXpTarget", 0);
    rules.step = r.value("AddNextXpTargetValue", 0);
    rules.liked = r.value("SucessXp", 0);
    rules.disliked = r.value("FailXp", 0);
    rules.decor = r.value("DecorXp", 0);
    return rules;
}

std::vector<std::string> Lines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool Starts(const std::string& line, const char* prefix) {
    return line.rfind(prefix, 0) == 0;
}

class TwoWeeksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("snip-weeks-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        data = dir / "data";
        std::filesystem::create_directories(data);
        // A consent country: the first start shows the consent screens.
        std::ofstream(data / "services.json") << R"({"region": {"device_region": "DE"}})";
    }
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove_all(dir);
    }

    double SavedMoney() {
        const nlohmann::json record = SavedRecord(data);
        return record.is_object() && record.contains("money") ? Amount(record["money"]) : 0.0;
    }

    /// The player's privacy choices as saved: the consent record's choices and the keys that the
    /// partners read.
    nlohmann::json ConsentChoices() {
        std::ifstream in(data / "Qorvel.CMP.TCData");
        nlohmann::json record = nlohmann::json::parse(in, nullptr, false);
        nlohmann::json choices;
        if (record.is_object())
            for (const char* key :
                 {"purposes", "vendors", "legitimateInterests", "IsAlreadyAsked", "consentAll"})
                choices[key] = record.value(key, nlohmann::json());
        snip::PrefsStore store(data / "prefs.sqlite3");
        for (const char* key : {"IABConsent_ParsedPurposeConsents", "IABConsent_ParsedVendorConsents",
                                "IABTCF_PurposeConsents", "IABTCF_VendorConsents",
                                "IABTCF_PurposeLegitimateInterests", "IABTCF_VendorLegitimateInterests"})
            choices[key] = store.GetString(key, "(none)");
        return choices;
    }

    /// Plays the sessions in order, the first passing the consent screens as `consent` says. After
    /// each, the balance it started from plus what its lines report is the balance saved, so a
    /// session that lost something is named where it happened.
    void PlayAll(const std::vector<Session>& sessions, const std::string& skill, const std::string& consent) {
        for (size_t i = 0; i < sessions.size(); ++i) {
            const Session& s = sessions[i];
            const double before = SavedMoney();
            int levelsSeen = 0;
            const std::string command =
                std::string(SNIPWELL_EXECUTABLE) + " --headless --bot --progress --quiet" + " --seed " +
                std::to_string(s.seed) + " --bot-skill " + skill +
                (i == 0 ? " --bot-consent " + consent : std::string()) + " --levels " +
                std::to_string(s.levels) + " --seconds " + std::to_string(150 * s.levels + 120) +
                " --clock-start " + StartOf(s) + " --data-dir " + data.string() + " 2>>" +
                (dir / "log").string();
            GameRun run = RunKillable(command, [&](const std::string& line) {
                levelsSeen += Starts(line, "level=") ? 1 : 0;
                return s.killAfter > 0 && levelsSeen == s.killAfter;
            });
            const std::string where = "session " + std::to_string(i + 1) + " at " + StartOf(s);
            if (s.killAfter > 0) {
                ASSERT_TRUE(run.killed) << where << " ended before its kill:\n" << run.out;
                ++kills;
            } else {
                ASSERT_EQ(run.status, 0) << where << ":\n" << run.out;
                EXPECT_EQ(static_cast<int>(LevelLines(run.out).size()), s.levels) << where << ":\n"
                                                                                  << run.out;
            }
            const double after = CheckBalances(run.out, before);
            EXPECT_NEAR(SavedMoney(), after, 1e-6 * std::max(1.0, after)) << where << ":\n" << run.out;
            outputs.push_back(run.out);
            if (i == 0) firstChoices = ConsentChoices();
            lastDay = s.day;
        }
    }

    /// The state a start without the bot shows a day after the last session.
    nlohmann::json FinalState() {
        const std::string dump = (dir / "final.json").string();
        Session nextMorning;
        nextMorning.day = lastDay + 1;  // never past the 28th: the schedules are shorter
        nextMorning.minute = 8 * 60;
        Shell(std::string(SNIPWELL_EXECUTABLE) + " --headless --quiet --seconds 20 --clock-start " +
              StartOf(nextMorning) + " --data-dir " + data.string() + " --dump-state " + dump);
        std::ifstream in(dump);
        return nlohmann::json::parse(in, nullptr, false);
    }

    /// Every sum of the whole time against what was saved.
    void CheckSums(const nlohmann::json& final) {
        // Parts missing from the dump read as empty (and fail below), not as a crash.
        const nlohmann::json empty = nlohmann::json::object();
        nlohmann::json state = final.is_object() ? final : empty;
        for (const char* part : {"money", "rating", "tools", "consent"})
            if (!state.contains(part)) state[part] = empty;
        if (!state["tools"].contains("sets")) state["tools"]["sets"] = nlohmann::json::array();
        if (!state.contains("decorations")) state["decorations"] = nlohmann::json::array();
        std::string all;
        for (const std::string& out : outputs) all += out;
        ASSERT_TRUE(final.is_object()) << "no final state";

        // Money: every payout less every purchase, line by line and in the record.
        const double sum = CheckBalances(all, 0.0);
        EXPECT_NEAR(Amount(state["money"]), sum, 1e-6 * std::max(1.0, sum));

        // Levels: one after the other across the sessions (a level a kill cut short was no level),
        // each cleared once for each time it was played, on every service.
        const int n = ClientCount(SNIPWELL_SOURCE_CONTENT_DIR);
        const std::vector<LevelLine> levels = LevelLines(all);
        std::map<int, int> played;
        for (size_t i = 0; i < levels.size(); ++i) {
            ++played[levels[i].level];
            if (i > 0) {
                EXPECT_EQ(levels[i].level, levels[i - 1].level % n + 1)
                    << "after level " << levels[i - 1].level;
            }
        }
        const std::map<std::string, int> clears = LevelClears(data);
        for (const auto& [level, times] : played) {
            const std::string l = std::to_string(level);
            EXPECT_EQ(clears.count("firebase Level " + l) ? clears.at("firebase Level " + l) : 0, times) << l;
            EXPECT_EQ(clears.count("facebook Level " + l) ? clears.at("facebook Level " + l) : 0, times) << l;
            EXPECT_EQ(clears.count("gameanalytics LevelClear:Level:" + l)
                          ? clears.at("gameanalytics LevelClear:Level:" + l)
                          : 0,
                      times)
                << l;
        }
        EXPECT_EQ(clears.size(), 3 * played.size()) << "a level cleared that was never played";
        EXPECT_EQ(state.value("level_index", -1), levels.empty() ? 0 : levels.back().level % n);

        // XP and stars: each level's verdict and each decoration level bought, in order, make the
        // XP and stars every level line shows and the rating saved.
        Rating rating = RatingRules();
        std::vector<int> stars, aprons;
        for (const std::string& line : Lines(all)) {
            std::map<std::string, std::string> kv = Fields(line);
            if (Starts(line, "meta=decor ")) rating.Add(rating.decor);
            if (Starts(line, "meta=star ")) stars.push_back(std::stoi(kv["star"]));
            if (Starts(line, "meta=apron ")) aprons.push_back(std::stoi(kv["apron"]));
            if (!Starts(line, "level=")) continue;
            ASSERT_TRUE(kv["verdict"] == "liked" || kv["verdict"] == "disliked") << line;
            rating.Add(kv["verdict"] == "liked" ? rating.liked : rating.disliked);
            EXPECT_EQ(kv["xp"], std::to_string(rating.xp) + "/" + std::to_string(rating.Target())) << line;
            char shown[16];
            std::snprintf(shown, sizeof shown, "%.2f", static_cast<double>(rating.Stars()));
            EXPECT_EQ(kv["stars"], shown) << line;
        }
        EXPECT_EQ(state["rating"].value("xp", -1), rating.xp);
        EXPECT_EQ(state["rating"].value("cycle", -1), rating.cycle);
        EXPECT_NEAR(state["rating"].value("stars", -1.0), rating.Stars(), 1e-4);
        EXPECT_EQ(state["rating"].value("target", -1), rating.Target());
        // Each star celebrated once, in order; each apron offered once.
        for (size_t i = 0; i < stars.size(); ++i) EXPECT_EQ(stars[i], static_cast<int>(i) + 1) << all;
        EXPECT_EQ(static_cast<int>(stars.size()), static_cast<int>(rating.Stars()));
        for (size_t i = 1; i < aprons.size(); ++i) EXPECT_GT(aprons[i], aprons[i - 1]) << all;

        // Tools: none bought twice, and all bought or won are the player's at the end.
        std::set<std::string> tools;
        for (const std::string& line : Lines(all)) {
            if (!Starts(line, "meta=tool buy ") && !Starts(line, "meta=tool won ") &&
                !Starts(line, "meta=tool unlock "))
                continue;
            std::map<std::string, std::string> kv = Fields(line);
            EXPECT_TRUE(tools.insert(kv["set"] + " " + kv["item"]).second) << "bought twice: " << line;
        }
        std::set<std::string> owned;
        for (const nlohmann::json& set : state["tools"]["sets"])
            for (const nlohmann::json& variant : set["variants"])
                if (variant.value("unlocked", false) && variant.value("mode", "") != "no button")
                    owned.insert(set.value("set", "") + " " + std::to_string(variant.value("item", -1)));
        EXPECT_EQ(owned, tools);

        // Decorations: each level bought once and in order, the sofa first; the record shows each
        // at the last level bought, with one analytics event a purchase.
        const std::vector<DecorLine> decor = DecorLines(all);
        ASSERT_FALSE(decor.empty());
        EXPECT_EQ(decor[0].item, "Sofa");
        std::map<std::string, int> decorLevels, decorBought;
        for (const DecorLine& d : decor) {
            EXPECT_EQ(d.level, decorLevels[d.item] + 1) << d.item << " bought at level " << d.level;
            decorLevels[d.item] = d.level;
            if (!d.video) ++decorBought[d.item];
        }
        for (const nlohmann::json& d : state["decorations"]) {
            const std::string name = d.value("name", "");
            EXPECT_EQ(d.value("level", -1), decorLevels.count(name) ? decorLevels[name] : 0) << name;
        }
        EXPECT_EQ(DecorationPurchases(data), decorBought);

        // The training centre: every station placed is there at the end, and no absence paid a
        // station for more than two clients.
        int placed = 0;
        std::map<std::string, int> visits;
        for (const std::map<std::string, std::string>& t : TrainingLines(all)) {
            ++visits[t.at("what") + (t.count("kind")  ? ":" + t.at("kind")
                                     : t.count("how") ? ":" + t.at("how")
                                                      : "")];
            if (t.at("what") == "place") ++placed;
            if (t.at("what") != "away") continue;
            EXPECT_LE(std::stoi(t.at("most")), 2) << "a station paid more than two clients for one absence";
            EXPECT_LE(std::stoi(t.at("stations")), placed);
        }
        snip::PrefsStore store(data / "prefs.sqlite3");
        int stations = 0;
        for (int slot = 1; slot <= 10; ++slot)
            stations += store.GetInt("Box_Data" + std::to_string(slot), -1) >= 0;
        EXPECT_EQ(stations, placed);

        // The consent choices are what the first session made of them.
        EXPECT_EQ(ConsentChoices(), firstChoices);
        EXPECT_TRUE(state["consent"].value("already_asked", false)) << state["consent"].dump();
        trainingDone = visits;
    }

    /// Every part of the game was used: the rating's offers, the tools, the decorations (above)
    /// and every kind of action of the training centre.
    void CheckEveryFeatureUsed() {
        for (const char* used :
             {"place:free", "place:coins", "upgrade:earning", "upgrade:speed", "back", "away"})
            EXPECT_GT(trainingDone[used], 0) << "the training centre's " << used;
        std::string all;
        for (const std::string& out : outputs) all += out;
        for (const char* used :
             {"meta=tool buy ", "meta=tool won ", "meta=star ", "meta=apron ", "meta=decor "})
            EXPECT_NE(all.find(std::string("\n") + used), std::string::npos) << used;
    }

    std::filesystem::path dir, data;
    std::vector<std::string> outputs;
    nlohmann::json firstChoices;
    int lastDay = 0;
    int kills = 0;
    std::map<std::string, int> trainingDone;
};

// The careful player over two weeks: the whole game at least twice round, every feature, some
// sessions killed, the choices of the consent screens customised once and kept.
TEST_F(TwoWeeksTest, TwoWeeksOfSessionsAddUp) {
    const std::vector<Session> sessions = Schedule(2027, 14, 2, 5);
    PlayAll(sessions, "perfect", "customise");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GE(kills, 3);
    const int n = ClientCount(SNIPWELL_SOURCE_CONTENT_DIR);
    std::string all;
    for (const std::string& out : outputs) all += out;
    std::map<int, int> played;
    for (const LevelLine& l : LevelLines(all)) ++played[l.level];
    ASSERT_EQ(static_cast<int>(played.size()), n);
    for (const auto& [level, times] : played) EXPECT_GE(times, 2) << "level " << level << " played once";
    // Customised, not accepted: a partner chosen by hand, not everything at once.
    EXPECT_EQ(firstChoices["vendors"]["consents"].value("597", false), true) << firstChoices.dump();
    EXPECT_NE(firstChoices.value("consentAll", true), true) << firstChoices.dump();
    CheckSums(FinalState());
    CheckEveryFeatureUsed();
}

// The sloppy player over a few days: its mistakes reach both verdicts, and the sums still hold.
TEST_F(TwoWeeksTest, SloppySessionsReachBothVerdictsAndAddUp) {
    PlayAll(Schedule(31, 4, 3, 5), "sloppy", "accept");
    ASSERT_FALSE(HasFatalFailure());
    std::string all;
    for (const std::string& out : outputs) all += out;
    int liked = 0, disliked = 0;
    for (const LevelLine& l : LevelLines(all)) (l.verdict == "liked" ? liked : disliked) += 1;
    EXPECT_GT(liked, 0) << all;
    EXPECT_GT(disliked, 0) << all;
    CheckSums(FinalState());
}

}  // namespace
