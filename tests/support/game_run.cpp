/*
 * Runs the game as a child process and turns what it leaves behind into values that tests can
 * compare. Output text from Shell or RunKillable goes to the line readers, which choose lines by
 * prefix and split them with Fields; CheckBalances adds up the money in that same text. The other
 * readers take a data folder and open the preference store or the analytics file themselves. No
 * state is kept between calls, so the one order to respect is that the run has ended before its
 * results are read.
 */
#include "tests/support/game_run.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/storage/prefs_store.h"

namespace snip::test {

std::string Shell(const std::string& command) {
    // The braces make the redirection cover a whole list: for "a; b" the errors of both commands
    // are caught. Closing the pipe waits for the command, whose exit status is dropped.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("{ " + command + "; } 2>&1").c_str(), "r"), pclose);
    std::string out;
    char buf[4096];
    while (pipe && std::fgets(buf, sizeof buf, pipe.get())) out += buf;
    return out;
}

bool HasCommand(const std::string& name) {
    // The path that is found is thrown away and "yes" is printed only on success; the comparison
    // includes the newline that echo adds.
    return Shell("command -v " + name + " >/dev/null && echo yes") == "yes\n";
}

// Uses fork and a pipe of its own instead of popen, because killing the game needs its process id.
// If the pipe or the fork fails, the result is an empty run with status -1.
GameRun RunKillable(const std::string& command, const std::function<bool(const std::string& line)>& killAt) {
    GameRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    // With exec the shell is replaced by the game, so the forked process id is the game's and the
    // kill reaches it directly. The command must therefore be a single one: in "a; b", b would
    // never run.
    const std::string exec = "exec " + command;
    const pid_t game = fork();
    if (game < 0) {
        close(out[0]);
        close(out[1]);
        return run;
    }
    if (game == 0) {
        // Only standard output goes into the pipe; error output stays with the test's own.
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execl("/bin/sh", "sh", "-c", exec.c_str(), static_cast<char*>(nullptr));
        // Reached only if the shell cannot be started. Leaving this way skips the exit handlers
        // and stdio buffers copied from the test process.
        _exit(127);
    }
    // The parent must give up its write end, or the loop below would never see the end of the
    // output.
    close(out[1]);
    std::unique_ptr<FILE, int (*)(FILE*)> lines(fdopen(out[0], "r"), fclose);
    char buf[1024];
    std::string line;
    while (std::fgets(buf, sizeof buf, lines.get())) {
        run.out += buf;
        line += buf;
        // A line longer than the buffer arrives in pieces and is gathered until its newline. A
        // last line without one is kept in the output but not shown to killAt.
        if (line.empty() || line.back() != '\n') continue;
        line.pop_back();
        // After the kill the loop goes on, so what is still in the pipe is read, but killAt is not
        // asked again. An empty killAt lets the run end by itself.
        if (!run.killed && killAt && killAt(line)) {
            kill(game, SIGKILL);
            run.killed = true;
        }
        line.clear();
    }
    int status = 0;
    // Also collects the ended child, so that it does not stay behind as a zombie.
    waitpid(game, &status, 0);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    // Killed after it had ended by itself is no kill.
    run.killed = run.killed && WIFSIGNALED(status);
    return run;
}

std::map<std::string, std::string> Fields(const std::string& line) {
    std::map<std::string, std::string> kv;
    std::istringstream words(line);
    std::string w;
    // Splits at the first '=' only, so "a=b=c" gives a the value "b=c". Words without '=' are
    // skipped, and a repeated key keeps its last value.
    while (words >> w)
        if (size_t eq = w.find('='); eq != std::string::npos) kv[w.substr(0, eq)] = w.substr(eq + 1);
    return kv;
}

namespace {

/// The lines of `out` that start with `prefix`, in order.
std::vector<std::string> LinesStarting(const std::string& out, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
}

}  // namespace

std::vector<LevelLine> LevelLines(const std::string& out) {
    std::vector<LevelLine> lines;
    for (const std::string& line : LinesStarting(out, "level=")) {
        std::map<std::string, std::string> kv = Fields(line);
        // A missing key reads as empty text, which is kept for the text fields but makes the
        // number conversions throw.
        lines.push_back({std::stoi(kv["level"]), kv["client"], kv["verdict"], std::stod(kv["coins"]),
                         std::stod(kv["balance"]), kv["xp"], kv["stars"]});
    }
    return lines;
}

std::vector<DecorLine> DecorLines(const std::string& out) {
    std::vector<DecorLine> lines;
    for (const std::string& line : LinesStarting(out, "meta=decor ")) {
        std::map<std::string, std::string> kv = Fields(line);
        const bool video = kv["price"] == "video";
        // The price is converted only when it is not "video", since converting that word would
        // throw.
        lines.push_back({kv["item"], std::stoi(kv["level"]), video, video ? 0.0 : std::stod(kv["price"]),
                         std::stod(kv["balance"])});
    }
    return lines;
}

std::vector<std::map<std::string, std::string>> TrainingLines(const std::string& out) {
    std::vector<std::map<std::string, std::string>> lines;
    for (const std::string& line : LinesStarting(out, "meta=training ")) {
        // 14 is the length of "meta=training ", so the rest starts with the kind of line, a bare
        // word that Fields skips.
        std::istringstream words(line.substr(14));
        std::string what;
        words >> what;
        std::map<std::string, std::string> kv = Fields(line.substr(14));
        kv["what"] = what;
        lines.push_back(kv);
    }
    return lines;
}

std::vector<std::string> MetaLines(const std::string& out) {
    std::vector<std::string> lines;
    for (const std::string& line : LinesStarting(out, "meta="))
        if (line.rfind("meta=star ", 0) == 0 || line.rfind("meta=apron ", 0) == 0) lines.push_back(line);
    return lines;
}

double CheckBalances(const std::string& out, double start) {
    double sum = start;
    double spentInVisit = 0;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::map<std::string, std::string> kv = Fields(line);
        const bool level = line.rfind("level=", 0) == 0;
        // A star line without a reward moves no money and is passed over.
        const bool star = line.rfind("meta=star ", 0) == 0 && kv.count("reward");
        const bool buy = line.rfind("meta=tool buy ", 0) == 0 ||
                         (line.rfind("meta=decor ", 0) == 0 && kv["price"] != "video");
        if (level || star || buy) {
            sum += level ? std::stod(kv["coins"]) : star ? std::stod(kv["reward"]) : -std::stod(kv["price"]);
            // Half a coin covers the rounding to whole coins; the part that grows with the sum
            // covers floating-point error in large balances.
            EXPECT_NEAR(std::stod(kv["balance"]), sum, 0.5 + 1e-9 * sum) << line;
        } else if (line.rfind("meta=training ", 0) == 0) {
            kv = TrainingLines(line)[0];
            // Purchases are only gathered here; the sum takes them once, at the "back" line.
            if (kv["what"] == "place" || kv["what"] == "upgrade") spentInVisit += std::stod(kv["price"]);
            if (kv["what"] == "back") {
                EXPECT_NEAR(std::stod(kv["spent"]), spentInVisit, 1e-3) << line;
                spentInVisit = 0;
                // With 600 before the visit, earned=33, away=0 and spent=572.5 give 60.5.
                sum += std::stod(kv["earned"]) + std::stod(kv["away"]) - std::stod(kv["spent"]);
            }
            // Inside a visit a line's balance also holds the pay of the clients so far.
            if (kv["what"] == "enter" || kv["what"] == "back") {
                EXPECT_NEAR(std::stod(kv["balance"]), sum, 1e-3 + 1e-9 * sum) << line;
            }
        }
    }
    return sum;
}

double Amount(const nlohmann::json& amount) {
    return amount.value("Value", 0.0) * std::pow(10.0, amount.value("Exp", 0));
}

nlohmann::json SavedRecord(const std::filesystem::path& data) {
    snip::PrefsStore store(data / "prefs.sqlite3");
    // A store without the record gives an empty object. Text that is not JSON gives a discarded
    // value instead of an exception.
    return nlohmann::json::parse(store.GetString("SaveData", "{}"), nullptr, false);
}

namespace {

/// Every event of analytics.jsonl that reads as JSON, in order.
template <typename Each>
void ForEachEvent(const std::filesystem::path& data, Each each) {
    std::ifstream in(data / "analytics.jsonl");
    std::string line;
    while (std::getline(in, line)) {
        nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        // Skips lines that do not parse, such as one cut short when the game was killed.
        if (!e.is_discarded()) each(e);
    }
}

}  // namespace

std::map<std::string, int> LevelClears(const std::filesystem::path& data) {
    std::map<std::string, int> counts;
    // Each service carries the level elsewhere: firebase in the parameter "Level", facebook in
    // "Level_Clear", gameanalytics in the event name itself.
    ForEachEvent(data, [&](const nlohmann::json& e) {
        const std::string service = e.value("service", "");
        const std::string name = e.value("name", "");
        if (service == "firebase" && name == "Level_Clear")
            ++counts["firebase " + e["params"].value("Level", "")];
        if (service == "facebook" && name == "Level_Clear")
            ++counts["facebook " + e["params"].value("Level_Clear", "")];
        if (service == "gameanalytics" && name.rfind("LevelClear:Level:", 0) == 0)
            ++counts["gameanalytics " + name];
    });
    return counts;
}

std::map<std::string, int> DecorationPurchases(const std::filesystem::path& data) {
    std::map<std::string, int> counts;
    const std::string prefix = "Decoration:Purchase:";
    ForEachEvent(data, [&](const nlohmann::json& e) {
        if (e.value("service", "") != "gameanalytics") return;
        const std::string name = e.value("name", "");
        // "Decoration:Purchase:Sofa" is counted under "Sofa".
        if (name.rfind(prefix, 0) == 0) ++counts[name.substr(prefix.size())];
    });
    return counts;
}

int ClientCount(const std::string& contentDir) {
    std::ifstream in(contentDir + "/data/clients.json");
    // Parsing throws if the file is missing or is not JSON.
    return static_cast<int>(nlohmann::json::parse(in)["clients"].size());
}

}  // namespace snip::test
