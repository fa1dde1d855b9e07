/*
 * Damages or tidies the log of a killed session and checks that WalCheck::Inspect tells lost
 * commits from what a kill merely leaves behind. The first test builds a new session for each case
 * and inspects it before anything opens the database and replays the log. WalLayout turns frame
 * numbers into byte offsets for those changes. The second test restarts the log, so old frames sit
 * behind the live ones.
 */
#include "engine/storage/wal_check.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "tests/engine/storage/killed_session.h"
#include "tests/engine/storage/temp_data_folder.h"

namespace snip::test {
namespace {

constexpr int kLevels = 20;

struct Case {
    const char* name;
    // Changes the log (and its index) that the killed session left.
    std::function<void(const std::filesystem::path& db)> change;
    bool damaged;
};

// XOR with 0x10 is sure to change the byte, where writing a fixed value could match what is
// already there. A failed ASSERT_LT returns from Flip alone, so the calling test goes on with an
// unchanged log.
void Flip(const std::filesystem::path& wal, const std::function<std::size_t(const WalLayout&)>& where) {
    std::string bytes = ReadBytes(wal);
    std::size_t at = where(WalLayout(bytes));
    ASSERT_LT(at, bytes.size());
    bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
    WriteBytes(wal, bytes);
}

// The sessions a player can lose progress in, and what a kill or a crash leaves behind without
// losing any, told apart before anything replays the log.
TEST(WalCheck, TellsLostCommitsFromWhatAKillLeaves) {
    auto wal = [](const std::filesystem::path& db) { return WithSuffix(db, "-wal"); };
    auto dropIndex = [](const std::filesystem::path& db) { std::filesystem::remove(WithSuffix(db, "-shm")); };
    // Frames count from 1, so l.frames is the last one. Offset 9 of a frame header lies in its
    // first salt (bytes 8 to 11), offset 13 of the log's header in the checkpoint counter (bytes
    // 12 to 15).
    const Case cases[] = {
        {"a byte of an early level's page",
         [&](const auto& db) { Flip(wal(db), [](auto& l) { return l.PageByte(3); }); }, true},
        {"a byte of an early level's page, the index gone",
         [&](const auto& db) {
             Flip(wal(db), [](auto& l) { return l.PageByte(3); });
             dropIndex(db);
         },
         true},
        {"a byte of the last level's page",
         [&](const auto& db) { Flip(wal(db), [](auto& l) { return l.PageByte(l.frames); }); }, true},
        {"a byte of a frame header's salt",
         [&](const auto& db) { Flip(wal(db), [](auto& l) { return l.Frame(5) + 9; }); }, true},
        {"a byte of the log's header", [&](const auto& db) { Flip(wal(db), [](auto&) { return 13; }); },
         true},
        {"the log cut short after its index was written",
         [&](const auto& db) {
             std::string bytes = ReadBytes(wal(db));
             WalLayout layout(bytes);
             // Cuts at the start of the last frame. What remains is a valid shorter log, so only
             // the index, which still counts that frame, shows the loss.
             bytes.resize(layout.Frame(layout.frames));
             WriteBytes(wal(db), bytes);
         },
         true},

        {"nothing: a killed session", [](const auto&) {}, false},
        {"nothing: the index gone", dropIndex, false},
        {"a transaction the kill tore (its commit frame half written)",
         [&](const auto& db) {
             std::string bytes = ReadBytes(wal(db));
             WalLayout layout(bytes);
             std::string torn = bytes.substr(layout.Frame(layout.frames));
             // A frame header takes 24 bytes, so this bit is in the middle of the copied page. The
             // index is left as it was and ends before the copy.
             torn[24 + layout.pageSize / 2] ^= 0x10;
             WriteBytes(wal(db), bytes + torn);
         },
         false},
        {"an empty log", [&](const auto& db) { WriteBytes(wal(db), ""); }, false},
        {"no log", [&](const auto& db) { std::filesystem::remove(wal(db)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder folder;
        const std::filesystem::path db = folder.File("prefs.sqlite3");
        ASSERT_TRUE(KilledAfterLevels(db, kLevels));
        ASSERT_GT(WalLayout(ReadBytes(wal(db))).frames, static_cast<std::size_t>(kLevels))
            << "every level is still in the log";
        c.change(db);
        const WalCheck check = WalCheck::Inspect(db);
        EXPECT_EQ(check.damaged, c.damaged) << check.why;
        EXPECT_EQ(check.why.empty(), !c.damaged) << check.why;
    }
}

TEST(WalCheck, FramesOfAnEarlierGenerationBehindTheLiveOnesAreNotDamage) {
    TempDataFolder folder;
    const std::filesystem::path db = folder.File("prefs.sqlite3");
    ASSERT_TRUE(KilledSession(db, [&](PrefsStore& s) {
        for (int level = 1; level <= kLevels; ++level) s.SetString("SaveData", SaveText(level));
        // A checkpoint that lets the next write start the log over: the frames behind the new
        // ones are left from the first generation.
        sqlite3* other = nullptr;
        sqlite3_open(db.c_str(), &other);
        // RESTART makes the next writer begin at the front of the log but does not shorten the
        // file, so three more saves overwrite only part of it.
        sqlite3_exec(other, "PRAGMA wal_checkpoint(RESTART)", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        for (int level = kLevels + 1; level <= kLevels + 3; ++level) s.SetString("SaveData", SaveText(level));
    }));
    const WalCheck check = WalCheck::Inspect(db);
    EXPECT_FALSE(check.damaged) << check.why;
    EXPECT_GT(check.replayable, 0u);
    EXPECT_LT(check.replayable, WalLayout(ReadBytes(WithSuffix(db, "-wal"))).frames)
        << "the log holds stale frames behind the live ones";
    // Comes last because opening the store may replay the log that the checks above measure.
    EXPECT_EQ(PrefsStore(db).GetString("SaveData"), SaveText(kLevels + 3));
}

}  // namespace
}  // namespace snip::test
