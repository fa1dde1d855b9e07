#pragma once
// The real executable seen from outside, for the whole-game tests: running it (to its end, or
// killed as a chosen line comes out), reading its --progress lines, and reading what it left in
// its data folder (the saved records and the analytics file). CheckBalances walks a run's lines
// and checks that every balance shown is the sum of the pay and purchases before it.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace snip::test {

/// Runs `command` in a shell; its output and error output together.
std::string Shell(const std::string& command);
/// Whether the shell finds the command `name`.
bool HasCommand(const std::string& name);

/// A run of the executable that a test may stop: its output and how it ended.
struct GameRun {
    std::string out;
    bool killed = false;  // stopped with SIGKILL by the test
    int status = -1;      // its exit status when it ended by itself, else -1
};

/// Runs `command` (a shell command line) and reads its standard output line by line; the first
/// line for which `killAt` says yes, the process is killed with SIGKILL. What it wrote before it
/// died is read to the end, so a line of the same frame is not lost.
GameRun RunKillable(const std::string& command, const std::function<bool(const std::string& line)>& killAt);

/// The key=value words of a line: "meta=star star=1 video reward=1500" gives meta, star, reward.
std::map<std::string, std::string> Fields(const std::string& line);

// "level=3 client=Man_Beard verdict=liked coins=200 balance=600 xp=50/150 stars=0.67"
struct LevelLine {
    int level = 0;
    std::string client;
    std::string verdict;
    double coins = 0;
    double balance = 0;
    std::string xp;     // "50/150": XP in the cycle and its target after the level
    std::string stars;  // "0.67"
};
std::vector<LevelLine> LevelLines(const std::string& out);

// "meta=decor item=Sofa level=1 price=300 balance=100"; a video step's price is "video".
struct DecorLine {
    std::string item;
    int level = 0;
    bool video = false;
    double price = 0;
    double balance = 0;
};
std::vector<DecorLine> DecorLines(const std::string& out);

/// "meta=training back clients=2 earned=33 spent=572.5 away=0 balance=60.5" and the other
/// training lines, as key=value maps, with the kind of line ("enter", "place", ...) under "what".
std::vector<std::map<std::string, std::string>> TrainingLines(const std::string& out);

/// The rating's lines ("meta=star ...", "meta=apron ..."), in order.
std::vector<std::string> MetaLines(const std::string& out);

/// Walks the output in order from a balance of `start`: a level line adds its pay, a star's
/// reward line its reward, a tool or decoration bought takes its price, and a visit to the
/// training centre adds what its stations earned and the away cash and takes what was bought
/// there. Each line's balance must be that running sum (lines print whole coins, the centre's pay
/// has halves). Returns the sum.
double CheckBalances(const std::string& out, double start = 0.0);

/// An amount as the records keep it ({"Value": 1.5, "Exp": 3} is 1500).
double Amount(const nlohmann::json& amount);

/// The saved progress record in the data folder's preference store.
nlohmann::json SavedRecord(const std::filesystem::path& data);

/// Level-clear events in the data folder's analytics.jsonl, counted by level text per service
/// ("firebase Level 3", "facebook Level 3", "gameanalytics LevelClear:Level:3").
std::map<std::string, int> LevelClears(const std::filesystem::path& data);

/// Decorations bought with money in analytics.jsonl ("Decoration:Purchase:" design events), by name.
std::map<std::string, int> DecorationPurchases(const std::filesystem::path& data);

/// The number of clients in the game's data (one a level).
int ClientCount(const std::string& contentDir);

}  // namespace snip::test
