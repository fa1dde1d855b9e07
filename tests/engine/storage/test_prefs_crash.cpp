// A writer killed at an arbitrary moment: the database it leaves is whole and holds every write
// whose call had returned.
//
// The child does, for i = 1, 2, ...: SetString("record", text of i), SetInt("counter", i), then
// reports i through a pipe. After SIGKILL the parent reads every report; L is the last one. The
// rule: "counter" is L or L + 1 (L + 1 when the kill fell between the commit of i = L + 1 and its
// report), and "record" names the same i as "counter" or the one after it (the kill fell between
// the two writes of that step).

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/storage/json_utility.h"
#include "engine/storage/prefs_store.h"
#include "tests/engine/storage/temp_data_folder.h"

namespace snip::test {
namespace {

struct Step {
    int32_t i = 0;
    std::string padding;
    SNIP_JSON_FIELDS(Step, i, padding)
};

[[noreturn]] void Writer(const std::filesystem::path& db, int reportFd) {
    Log::SetConsoleEnabled(false);
    PrefsStore store(db);
    for (int32_t i = 1;; ++i) {
        // Records of varying length, so a torn write would show as text that does not parse.
        store.SetString("record",
                        JsonUtility::ToJson(Step{i, std::string(static_cast<std::size_t>(i % 700), 'p')}));
        store.SetInt("counter", i);
        if (::write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(2);
    }
}

// Reads reports until `until` of them arrived or the pipe ends; returns the last one (0 if none).
int32_t Drain(int fd, int until, int& count) {
    int32_t last = 0;
    int32_t v = 0;
    while (count < until && ::read(fd, &v, sizeof v) == static_cast<ssize_t>(sizeof v)) {
        last = v;
        ++count;
    }
    return last;
}

std::string IntegrityOf(const std::filesystem::path& db) {
    sqlite3* raw = nullptr;
    sqlite3_open(db.c_str(), &raw);
    sqlite3_stmt* st = nullptr;
    std::string out = "<error>";
    if (sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(raw);
    return out;
}

TEST(PrefsCrash, KilledWriterLosesNoReturnedWriteAndLeavesNoTornRecord) {
    // Kills after different numbers of reports, so they land at different points of the write path.
    const int rounds[] = {1, 37, 150, 400};
    for (int reportsBeforeKill : rounds) {
        SCOPED_TRACE("killed after " + std::to_string(reportsBeforeKill) + " reports");
        TempDataFolder folder;
        std::filesystem::path db = folder.File("prefs.sqlite3");
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            Writer(db, fds[1]);
        }
        ::close(fds[1]);
        int count = 0;
        int32_t last = Drain(fds[0], reportsBeforeKill, count);
        ASSERT_EQ(count, reportsBeforeKill) << "the writer stopped early";
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        int32_t rest = Drain(fds[0], 1 << 30, count);
        if (rest != 0) last = rest;
        ::close(fds[0]);

        EXPECT_EQ(IntegrityOf(db), "ok");
        LogCapture log;
        PrefsStore store(db);
        int32_t counter = store.GetInt("counter", -1);
        EXPECT_TRUE(counter == last || counter == last + 1)
            << "counter " << counter << ", last reported " << last;
        std::optional<Step> record = JsonUtility::FromJson<Step>(store.GetString("record"));
        ASSERT_TRUE(record.has_value()) << "the record text is whole";
        EXPECT_TRUE(record->i == counter || record->i == counter + 1)
            << record->i << " vs counter " << counter;
        EXPECT_EQ(record->padding.size(), static_cast<std::size_t>(record->i % 700));
        EXPECT_FALSE(log.Contains("damaged")) << log.Text();
    }
}

// Keys come and go as well (a key added, later deleted), and the store is opened straight after
// the kill, before anything else replays the log: whatever the kill tore must not read as damage.
[[noreturn]] void ChurningWriter(const std::filesystem::path& db, int reportFd) {
    Log::SetConsoleEnabled(false);
    PrefsStore store(db);
    for (int32_t i = 1;; ++i) {
        store.SetString("record",
                        JsonUtility::ToJson(Step{i, std::string(static_cast<std::size_t>(i % 700), 'p')}));
        if (i % 3 == 0)
            store.DeleteKey("extra");
        else
            store.SetInt("extra", i);
        if (i % 50 == 0) store.DeleteAll();
        store.SetInt("counter", i);
        if (::write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(2);
    }
}

TEST(PrefsCrash, AStoreOpenedStraightAfterAKillFindsNoDamage) {
    // The later kills fall after the log has been checkpointed and started over at least once.
    const int rounds[] = {1, 2, 37, 150, 400};
    for (int reportsBeforeKill : rounds) {
        SCOPED_TRACE("killed after " + std::to_string(reportsBeforeKill) + " reports");
        TempDataFolder folder;
        std::filesystem::path db = folder.File("prefs.sqlite3");
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            ChurningWriter(db, fds[1]);
        }
        ::close(fds[1]);
        int count = 0;
        int32_t last = Drain(fds[0], reportsBeforeKill, count);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        int32_t rest = Drain(fds[0], 1 << 30, count);
        if (rest != 0) last = rest;
        ::close(fds[0]);

        LogCapture log;
        {
            PrefsStore store(db);
            int32_t counter = store.GetInt("counter", -1);
            EXPECT_TRUE(counter == last || counter == last + 1 || (counter == -1 && (last + 1) % 50 == 0))
                << "counter " << counter << ", last reported " << last;
        }
        EXPECT_FALSE(log.Contains("damaged") || log.Contains("last session")) << log.Text();
        EXPECT_TRUE(folder.Matching("prefs.sqlite3.damaged").empty());
        EXPECT_EQ(IntegrityOf(db), "ok");
    }
}

}  // namespace
}  // namespace snip::test
