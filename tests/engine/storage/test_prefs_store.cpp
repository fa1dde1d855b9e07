/*
 * Runs PrefsStore against real SQLite files in a temporary folder and checks what a later store
 * reads back. The usual path is that a store writes, then a raw connection or plain file access
 * locks, alters or damages the database, and a new store opens the result. The captured log and
 * the file names in the folder show how the store judged what it found. Braces carry meaning here:
 * a store or raw connection ends at its brace, and the next step relies on that. The final test
 * goes through PlayerPrefs, which picks its database by the current data folder.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/prefs_store.h"
#include "tests/engine/storage/killed_session.h"
#include "tests/engine/storage/temp_data_folder.h"

namespace snip::test {
namespace {

// A second connection, as another process would hold one.
class RawDb {
public:
    // sqlite3_open accepts a path with no file yet, so the damage tests can use this class to
    // build a database before a store has run there.
    explicit RawDb(const std::filesystem::path& path) { sqlite3_open(path.c_str(), &db); }
    ~RawDb() { sqlite3_close(db); }
    // The object owns its connection and closes it in the destructor; a copy would close the same
    // handle a second time.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    // Runs the statements of a semicolon-separated string in turn and stops at the first that
    // fails, so true means the whole string was carried out. A false result is how a test learns
    // that a lock was not obtained.
    bool Exec(const std::string& sql) {
        return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Gives the first column of the first row as text. SQLite converts numbers on the way, so a
    // count of two arrives as "2". A query that fails or has no row gives "<error>", and an SQL
    // NULL gives "<null>", so neither can pass for an empty value.
    std::string One(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        std::string out = "<error>";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out = t ? reinterpret_cast<const char*>(t) : "<null>";
        }
        // The column text belongs to the statement, so it had to be copied into `out` before this
        // call frees it. After a failed prepare `st` is null, which sqlite3_finalize accepts as a
        // no-op.
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* db = nullptr;
};

// Binary mode keeps the bytes unchanged, which the comparisons of damaged files need. A file that
// cannot be opened gives an empty string, not an error.
std::string Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Members are built in declaration order, and `db` asks `folder` for its path, so `folder` has to
// stay above it. `log` exists before the test body opens its first store, so messages from opening
// are captured too.
class PrefsStoreTest : public ::testing::Test {
protected:
    TempDataFolder folder;
    LogCapture log;
    std::filesystem::path db = folder.File("prefs.sqlite3");
};

// The first store ends at its brace, so the second has to get its values from the file. The
// awkward key would end an SQL literal early if it were pasted into a statement.
TEST_F(PrefsStoreTest, ValuesOfEveryKindSurviveReopening) {
    const std::string awkwardKey = "k'); DROP TABLE prefs; --";
    // The length is given because construction from the bare literal would stop at the zero byte
    // and leave just "a".
    const std::string nulText("a\0b", 3);
    {
        PrefsStore s(db);
        s.SetString("text", "caf\xC3\xA9 \"quoted\"");
        s.SetString(awkwardKey, "v'\"");
        s.SetString("nul", nulText);
        s.SetString("", "empty key");
        s.SetInt("min", std::numeric_limits<int32_t>::min());
        s.SetInt("max", std::numeric_limits<int32_t>::max());
        s.SetFloat("tenth", 0.1f);
        s.SetFloat("negzero", -0.0f);
        s.SetFloat("inf", std::numeric_limits<float>::infinity());
        // SQLite turns a bound NaN into NULL, so a plain round trip through a bound double would
        // lose this value.
        s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        // This rounds to the smallest positive float, so it would come back as zero if denormals
        // were flushed or too few digits were kept.
        s.SetFloat("tiny", 1e-45f);
        EXPECT_TRUE(s.IsPersistent());
    }
    PrefsStore s(db);
    EXPECT_EQ(s.GetString("text"), "caf\xC3\xA9 \"quoted\"");
    EXPECT_EQ(s.GetString(awkwardKey), "v'\"");
    EXPECT_EQ(s.GetString("nul"), nulText);
    EXPECT_EQ(s.GetString(""), "empty key");
    EXPECT_EQ(s.GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(s.GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(s.GetFloat("tenth"), 0.1f);
    // -0.0f == 0.0f is true, so the sign bit is tested separately. The default of 1.0f makes a
    // missing key fail the check instead of looking like a zero.
    float nz = s.GetFloat("negzero", 1.0f);
    EXPECT_TRUE(nz == 0.0f && std::signbit(nz));
    EXPECT_EQ(s.GetFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(s.GetFloat("nan")));
    EXPECT_EQ(s.GetFloat("tiny"), 1e-45f);
    // Four texts, two ints and five floats make eleven; the empty key counts like the others.
    EXPECT_EQ(s.Keys().size(), 11u);
    EXPECT_EQ(log.Count("Preference store"), 0) << log.Text();
}

// No conversion takes place between kinds: the text "5" does not read as the int 5, and the int 5
// does not read as 5.0f. The key still exists in such a case, so HasKey and a getter that returns
// its default can disagree.
TEST_F(PrefsStoreTest, ReadingAnotherKindGivesTheDefault) {
    PrefsStore s(db);
    s.SetString("s", "5");
    s.SetInt("i", 5);
    s.SetFloat("f", 5.0f);
    EXPECT_EQ(s.GetInt("s", -1), -1);
    EXPECT_EQ(s.GetFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(s.GetString("i", "d"), "d");
    EXPECT_EQ(s.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(s.GetInt("f", -1), -1);
    EXPECT_EQ(s.GetString("f", "d"), "d");
    EXPECT_EQ(s.GetInt("absent", 42), 42);
    EXPECT_TRUE(s.HasKey("s") && s.HasKey("i") && s.HasKey("f"));

    s.SetString("i", "now text");  // a write replaces the kind as well
    EXPECT_EQ(s.GetInt("i", -1), -1);
    EXPECT_EQ(s.GetString("i"), "now text");
    // Read over a second connection while `s` is still open, so the row must already be committed,
    // and kind and value must have changed together.
    EXPECT_EQ(RawDb(db).One("SELECT kind || ':' || value FROM prefs WHERE key = 'i'"), "string:now text");
}

// Each reopening checks a deletion on disk and not just in memory. Deleting an absent key has no
// effect, and a write made after DeleteAll survives it, so "d" is the one key left at the end.
TEST_F(PrefsStoreTest, DeletionsAreWrittenToo) {
    {
        PrefsStore s(db);
        s.SetInt("a", 1);
        s.SetInt("b", 2);
        s.SetInt("c", 3);
        s.DeleteKey("b");
        s.DeleteKey("never there");
        EXPECT_FALSE(s.HasKey("b"));
    }
    {
        PrefsStore s(db);
        EXPECT_EQ(s.Keys(), (std::vector<std::string>{"a", "c"}));
        s.DeleteAll();
        s.SetInt("d", 4);
    }
    PrefsStore s(db);
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"d"}));
}

// CommittedWrites shows which calls reached the database. The first four calls give 2, one for
// "record" and one for "level"; the int 0 makes 3 and the text "b" makes 4.
TEST_F(PrefsStoreTest, AValueSetAgainUnchangedIsNotWrittenAgain) {
    PrefsStore s(db);
    s.SetString("record", "a");
    s.SetString("record", "a");
    s.SetInt("level", 3);
    s.SetInt("level", 3);
    EXPECT_EQ(s.CommittedWrites(), 2u);
    // The same text under another kind, and a real change, are written.
    s.SetInt("record", 0);
    s.SetString("record", "b");
    EXPECT_EQ(s.CommittedWrites(), 4u);
    {
        RawDb other(db);
        EXPECT_EQ(other.One("SELECT value FROM prefs WHERE key = 'record'"), "b");
    }

    // A change that failed to reach the disk is retried even when it is set again unchanged.
    PrefsStore locked(db, PrefsOptions{20});
    {
        RawDb other(db);
        // BEGIN IMMEDIATE takes the write lock at once, without changing a row, so the store's
        // next write is refused until the COMMIT.
        ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
        locked.SetString("record", "c");
        ASSERT_TRUE(other.Exec("COMMIT"));
    }
    // Memory already holds "c" here. A check for unchanged values that looked at memory alone
    // would skip this call and leave "b" in the file.
    locked.SetString("record", "c");
    EXPECT_TRUE(locked.IsPersistent());
    EXPECT_EQ(PrefsStore(db).GetString("record"), "c");
}

TEST_F(PrefsStoreTest, DatabaseHasExactlyTheTableInWalMode) {
    {
        PrefsStore s(db);
        s.SetInt("x", 1);
    }
    RawDb raw(db);
    // SQLite keeps the text of a CREATE TABLE statement as it was written, so even a change of
    // spacing in the store's statement fails this comparison.
    EXPECT_EQ(raw.One("SELECT sql FROM sqlite_schema WHERE name = 'prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
              "('string','int','float')), "
              "value)");
    EXPECT_EQ(raw.One("SELECT count(*) FROM sqlite_schema"), "2")
        << "the table and its key index, nothing else";
    // WAL mode is recorded in the database file itself, so a fresh connection reports it after the
    // store has gone.
    EXPECT_EQ(raw.One("PRAGMA journal_mode"), "wal");
    // The value column has no declared type, so SQLite applies no conversion and an int stays an
    // integer. The checks of values against their kinds depend on this.
    EXPECT_EQ(raw.One("SELECT typeof(value) FROM prefs WHERE key = 'x'"), "integer");
}

// Each case has its own folder, because a damage function expects a path where no file exists yet.
// The bytes are read after the damage and before the store opens, which gives the reference for
// the file moved aside.
TEST_F(PrefsStoreTest, DamagedDatabaseIsMovedAsideAndANewOneStarted) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
    };
    auto writeBytes = [](const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    };
    const Case cases[] = {
        {"not a database",
         [&](const auto& p) {
             // A SQLite file starts with a fixed header string. These 5000 bytes lack it, so
             // SQLite refuses the file as not being a database.
             writeBytes(p, std::string(5000, 'x'));
             writeBytes(p.string() + "-wal", "old log");  // must leave with its file, not meet the new one
         }},
        {"another schema",
         [](const auto& p) {
             // A sound database whose prefs table lacks the kind column: what is wrong here is the
             // layout, not the bytes.
             RawDb(p).Exec(
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES('a',1)");
         }},
        {"a stranger's table", [](const auto& p) { RawDb(p).Exec("CREATE TABLE scores(n)"); }},
        {"a corrupt page",
         [&](const auto& p) {
             {
                 RawDb raw(p);
                 // With a rollback journal the rows go into the main file, so reading and
                 // rewriting that one file below covers the whole database.
                 raw.Exec("PRAGMA journal_mode=DELETE");
                 raw.Exec(
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
                     "('string','int','float')), value)");
                 // Each value is 80 hex digits, from 40 random bytes, so 400 rows spread over many
                 // pages and there is an inner page to spoil.
                 raw.Exec(
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                     "INSERT INTO prefs SELECT 'key' || i, 'string', hex(randomblob(40)) FROM n");
             }
             std::string bytes = Bytes(p);
             // With pages of 4096 bytes this asks for more than four pages, so the third one lies
             // wholly inside the file. A failed ASSERT leaves just this lambda; the test body goes
             // on.
             ASSERT_GT(bytes.size(), 4u * 4096u);
             // Overwrites offsets 8200 to 12287, the third page without its first 8 bytes. The
             // page type and cell count at its start survive, as do the first two pages, so the
             // file still opens as a database and the damage shows when its contents are examined.
             for (std::size_t i = 2 * 4096 + 8; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
             writeBytes(p, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder local;
        std::filesystem::path path = local.File("prefs.sqlite3");
        c.damage(path);
        // Must be read before the store opens, because the store then puts a new database at this
        // path.
        std::string damagedBytes = Bytes(path);
        log.Clear();
        {
            PrefsStore s(path);
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "is damaged")) << log.Text();
            EXPECT_TRUE(s.Keys().empty());
            s.SetInt("fresh", 1);
            EXPECT_TRUE(s.IsPersistent());
        }
        std::vector<std::string> aside = local.Matching("prefs.sqlite3.damaged-");
        ASSERT_FALSE(aside.empty());
        // The time stamp differs from run to run, so the length is compared with that of a sample
        // name.
        EXPECT_EQ(aside[0].size(), std::string("prefs.sqlite3.damaged-20261222T231500").size()) << aside[0];
        // Comparing inside EXPECT_TRUE keeps a failure from printing whole database files.
        EXPECT_TRUE(Bytes(local.File(aside[0])) == damagedBytes) << "the old file is kept as it was";
        EXPECT_TRUE(log.Contains("moved aside to " + aside[0])) << log.Text();
        if (std::string(c.name) == "not a database") {
            EXPECT_EQ(Bytes(local.File(aside[0] + "-wal")), "old log");
        }

        // The first store's warning has to go before the second opening, which must add none of
        // its own.
        log.Clear();
        PrefsStore again(path);
        EXPECT_EQ(again.GetInt("fresh"), 1);
        EXPECT_FALSE(log.Contains("damaged")) << "the new database is healthy: " << log.Text();
    }
}

// The session has to be killed, because the last connection to close normally would copy the log
// into the database and delete it. Frame checksums in a write-ahead log build on the ones before,
// so one altered byte makes SQLite ignore that frame and everything after it.
TEST_F(PrefsStoreTest, ADamagedLogIsCopiedAsideWithAWarningBeforeItsFramesAreOverwritten) {
    // Twenty levels, then the game is killed: all the progress is in the log. One byte of it turns.
    ASSERT_TRUE(KilledAfterLevels(db, 20));
    const std::filesystem::path wal = WithSuffix(db, "-wal");
    std::string damaged = ReadBytes(wal);
    const std::size_t at = WalLayout(damaged).PageByte(3);
    // The XOR flips a single bit, and applying it again restores the byte, which the recovery step
    // below uses.
    damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
    WriteBytes(wal, damaged);
    // Read before the store opens, since SQLite rewrites the index when it recovers the log.
    const std::string index = ReadBytes(WithSuffix(db, "-shm"));

    std::vector<std::string> aside;
    {
        PrefsStore s(db);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, db.string() + ": its write-ahead log is damaged"))
            << log.Text();
        EXPECT_FALSE(log.Contains("Client")) << "the warning shows no values: " << log.Text();
        EXPECT_NE(s.GetString("SaveData"), SaveText(20))
            << "what lies behind the damaged frame is not replayed";
        aside = folder.Matching("prefs.sqlite3.damaged-");
        ASSERT_EQ(aside.size(), 3u);
        // The names come back sorted, so "-shm" stands before "-wal". The log message lists the
        // database, the log and then the index, hence the order aside[0], aside[2], aside[1]
        // further down.
        EXPECT_EQ(aside[1], aside[0] + "-shm");
        EXPECT_EQ(aside[2], aside[0] + "-wal");
        EXPECT_TRUE(ReadBytes(folder.File(aside[2])) == damaged) << "the log is kept as it was found";
        EXPECT_TRUE(ReadBytes(folder.File(aside[1])) == index);
        EXPECT_TRUE(log.Contains("copies kept as " + aside[0] + ", " + aside[2] + ", " + aside[1]))
            << log.Text();
        s.SetString("SaveData", SaveText(1));
        EXPECT_TRUE(s.IsPersistent()) << "the store goes on";
    }

    // The copies hold the whole session: with the byte put back, all twenty levels are there.
    {
        // Only the database and the log are put back. SQLite rebuilds the index from the log, so
        // those two are enough to recover the session.
        TempDataFolder restored;
        std::filesystem::copy_file(folder.File(aside[0]), restored.File("prefs.sqlite3"));
        std::string repaired = damaged;
        repaired[at] = static_cast<char>(repaired[at] ^ 0x10);
        WriteBytes(restored.File("prefs.sqlite3-wal"), repaired);
        EXPECT_EQ(PrefsStore(restored.File("prefs.sqlite3")).GetString("SaveData"), SaveText(20));
    }

    log.Clear();
    PrefsStore again(db);
    EXPECT_EQ(again.GetString("SaveData"), SaveText(1));
    EXPECT_FALSE(log.Contains("damaged")) << "one damage, one copy: " << log.Text();
    // Still the three files of the first opening: the damage was dealt with once and did not cause
    // a second set of copies.
    EXPECT_EQ(folder.Matching("prefs.sqlite3.damaged-").size(), 3u);
}

// Covers losses that leave a readable database. The session ends with two keys, "SaveData" and
// "Trophy", and the store has to notice on opening that fewer are there.
TEST_F(PrefsStoreTest, AStoreOpeningWithFewerKeysThanTheLastSessionLeftIsCopiedAsideWithAWarning) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> lose;
        std::vector<std::string> copied;  // suffixes of the copies after the backup name
    };
    const Case cases[] = {
        {"the log deleted",
         [](const auto& p) {
             std::filesystem::remove(WithSuffix(p, "-wal"));
             std::filesystem::remove(WithSuffix(p, "-shm"));
         },
         {""}},
        // Out of the log check's sight: no index, and no commit behind the damaged frame.
        {"the last frame damaged and the index gone",
         [](const auto& p) {
             const std::filesystem::path wal = WithSuffix(p, "-wal");
             std::string bytes = ReadBytes(wal);
             // Picks the last frame by passing the frame count. With no later frame to show that
             // something followed, the log just looks shorter.
             const std::size_t at = WalLayout(bytes).PageByte(WalLayout(bytes).frames);
             bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
             WriteBytes(wal, bytes);
             std::filesystem::remove(WithSuffix(p, "-shm"));
         },
         {"", "-wal"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder local;
        const std::filesystem::path path = local.File("prefs.sqlite3");
        // The twenty saves rewrite one key, so they add one to the key count. "Trophy" comes last,
        // which puts it in the part of the log that both cases lose.
        ASSERT_TRUE(KilledSession(path, [](PrefsStore& s) {
            for (int level = 1; level <= 20; ++level) s.SetString("SaveData", SaveText(level));
            s.SetInt("Trophy", 1);  // the last level also earned a new key
        }));
        ASSERT_TRUE(std::filesystem::exists(path));
        c.lose(path);
        log.Clear();
        {
            PrefsStore s(path);
            EXPECT_FALSE(s.HasKey("Trophy"));
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "where the last session left 2")) << log.Text();
            std::vector<std::string> aside = local.Matching("prefs.sqlite3.damaged-");
            ASSERT_EQ(aside.size(), c.copied.size());
            // For index 0 the suffix is empty and the name is compared with itself, so the check
            // starts to bite at index 1. The size check above is what rules out extra copies.
            for (std::size_t i = 0; i < aside.size(); ++i) EXPECT_EQ(aside[i], aside[0] + c.copied[i]);
            // Puts the lost key back, so that the next opening has no loss to report.
            s.SetInt("Trophy", 1);
        }
        log.Clear();
        PrefsStore again(path);
        EXPECT_EQ(again.GetInt("Trophy"), 1);
        EXPECT_FALSE(log.Contains("damaged") || log.Contains("last session")) << log.Text();
    }
}

// SQLite takes a file of zero bytes for an empty database, so the store must set up its table
// there and not move the file aside.
TEST_F(PrefsStoreTest, EmptyFileIsANewDatabaseNotDamage) {
    std::ofstream(db).close();
    PrefsStore s(db);
    s.SetString("k", "v");
    EXPECT_TRUE(s.IsPersistent());
    EXPECT_FALSE(log.Contains("damaged"));
    EXPECT_TRUE(folder.Matching("prefs.sqlite3.damaged").empty());
}

TEST_F(PrefsStoreTest, RowsThatDoNotMatchTheirKindAreKeptAsideUnderTheirKeyBeforeTheGameWritesThere) {
    struct Row {
        const char* key;
        const char* sql;  // kind and value as SQL
        std::string keptText;
    };
    // The table's CHECK restricts the kind and not the value, so these rows can be inserted.
    // 5000000000 is above the int32 maximum of 2147483647. The blob's expected text is written as
    // two literals because "\xffA" would be read as one hex escape, and its length is given
    // because it starts with a zero byte.
    const Row rows[] = {
        {"int as text", "'int', 'seven'", "seven"},
        {"too big", "'int', 5000000000", "5000000000"},
        {"string as int", "'string', 42", "42"},
        {"float as text", "'float', 'x1'", "x1"},
        {"null value", "'string', NULL", ""},
        {"blob", "'int', x'00ff41'", std::string("\0\xff" "A", 3)},
    };
    {
        PrefsStore s(db);
        s.SetInt("good", 1);
    }
    {
        RawDb raw(db);
        for (const Row& r : rows)
            ASSERT_TRUE(raw.Exec(std::string("INSERT INTO prefs VALUES ('") + r.key + "', " + r.sql + ")"));
        // SQLite allows NULL in a TEXT primary key, so the second row goes in; having no key to be
        // kept under, it is just counted in the warning. The first is stored as an integer, yet
        // must load as 2.0f.
        raw.Exec("INSERT INTO prefs VALUES ('float as int', 'float', 2), (NULL, 'int', 3)");
    }
    std::map<std::string, std::string> backups;
    {
        PrefsStore s(db);
        EXPECT_EQ(s.GetInt("good"), 1);
        EXPECT_EQ(s.GetFloat("float as int"), 2.0f) << "a whole number under 'float' is still a float";
        for (const Row& r : rows) {
            SCOPED_TRACE(r.key);
            EXPECT_FALSE(s.HasKey(r.key)) << "it reads as absent, as before";
            const std::string prefix = std::string(r.key) + ".damaged-";
            // rfind with position 0 matches at the start alone, so this is a prefix test. The
            // stamped name is remembered because the second opening has to find the same backup.
            for (const std::string& k : s.Keys())
                if (k.rfind(prefix, 0) == 0) backups[r.key] = k;
            ASSERT_TRUE(backups.count(r.key)) << log.Text();
            EXPECT_EQ(backups[r.key].size(), prefix.size() + std::string("20261222T231500").size());
            EXPECT_EQ(s.GetString(backups[r.key]), r.keptText);
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"" + std::string(r.key) + "\"")) << log.Text();
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"" + backups[r.key] + "\""));
        }
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "1 row(s) without a key")) << log.Text();
        EXPECT_FALSE(log.Contains("seven")) << "warnings name keys, never values";
        // The game finds no value and writes its default.
        for (const Row& r : rows) s.SetInt(r.key, 0);
    }
    log.Clear();
    PrefsStore s(db);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(s.GetInt(r.key, -1), 0);
        EXPECT_EQ(s.GetString(backups[r.key]), r.keptText) << "the old value outlives the game's write";
    }
    EXPECT_FALSE(log.Contains("is not a valid")) << "one damage, one copy: " << log.Text();
}

// Three changes are made while another connection holds the write lock: two sets and one delete.
// They apply in memory at once and reach the file later, and the run of failures is logged once.
TEST_F(PrefsStoreTest, LockedDatabaseKeepsWritesInMemoryUntilItCanWrite) {
    PrefsStore s(db, PrefsOptions{20});
    s.SetInt("before", 1);
    {
        RawDb other(db);
        ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
        s.SetInt("during", 2);
        s.SetString("during2", "x");
        s.DeleteKey("before");
        EXPECT_EQ(s.GetInt("during"), 2) << "the session sees its own writes";
        EXPECT_FALSE(s.HasKey("before"));
        EXPECT_FALSE(s.IsPersistent());
        EXPECT_EQ(log.Count("a write failed"), 1) << "one line per run of failures: " << log.Text();
        ASSERT_TRUE(other.Exec("COMMIT"));
    }
    // No value changes here, so Save itself must write what is pending. The key list read below
    // proves that the delete was carried over along with the two sets.
    s.Save();
    EXPECT_TRUE(s.IsPersistent());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "earlier changes have now been written"));

    PrefsStore reopened(db);
    EXPECT_EQ(reopened.Keys(), (std::vector<std::string>{"during", "during2"}));
}

// The table is built over a raw connection because a store would switch the file to WAL mode,
// where readers are not kept out in this way.
TEST_F(PrefsStoreTest, DatabaseLockedAtOpenIsNotTakenForDamage) {
    {
        RawDb raw(db);
        raw.Exec(
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
            "('string','int','float')), value)");
        raw.Exec("INSERT INTO prefs VALUES ('kept', 'int', 7)");
    }
    {
        RawDb locker(db);  // rollback journal mode: an exclusive lock keeps readers out too
        ASSERT_TRUE(locker.Exec("BEGIN EXCLUSIVE"));
        PrefsStore s(db, PrefsOptions{20});
        EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be opened")) << log.Text();
        EXPECT_FALSE(log.Contains("damaged"));
        s.SetInt("session", 1);
        EXPECT_EQ(s.GetInt("session"), 1) << "values live in memory for the session";
        EXPECT_FALSE(s.IsPersistent());
        // The lock goes while `s` is still alive, so `s` could now write if it tried, even while
        // being destroyed. The last check shows that it did not.
        locker.Exec("ROLLBACK");
    }
    EXPECT_TRUE(folder.Matching("prefs.sqlite3.damaged").empty());
    PrefsStore s(db);
    EXPECT_EQ(s.GetInt("kept"), 7) << "the healthy file was left alone";
    EXPECT_FALSE(s.HasKey("session")) << "a store that never opened its file does not write to it later";
}

TEST_F(PrefsStoreTest, ReadOnlyDatabaseIsReadAndKeepsWritesInMemory) {
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
    namespace fs = std::filesystem;
    for (bool folderToo : {false, true}) {
        SCOPED_TRACE(folderToo ? "read-only file in a read-only folder" : "read-only file");
        TempDataFolder local;
        fs::path path = local.File("prefs.sqlite3");
        {
            PrefsStore s(path);
            s.SetInt("kept", 7);
        }
        // The first store has ended by now, so "kept" is in the database before writing is
        // forbidden.
        fs::permissions(path, fs::perms::owner_read);
        // SQLite normally needs to create a "-shm" file beside a WAL database, which this folder
        // no longer permits, so reading is harder in this round. The execute bit stays because
        // opening a file inside the folder requires it.
        if (folderToo) fs::permissions(local.Path(), fs::perms::owner_read | fs::perms::owner_exec);
        log.Clear();
        {
            PrefsStore s(path);
            EXPECT_EQ(s.GetInt("kept"), 7) << "the player's values still show";
            s.SetInt("session", 1);
            EXPECT_EQ(s.GetInt("session"), 1);
            EXPECT_FALSE(s.IsPersistent());
            EXPECT_TRUE(log.Contains(LogLevel::Error, "Preference store")) << log.Text();
            EXPECT_FALSE(log.Contains("damaged")) << log.Text();
        }
        // The rights come back before the last opening, so that store could find anything written
        // late. "session" lived in memory alone and must be absent.
        fs::permissions(local.Path(), fs::perms::owner_all);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        PrefsStore s(path);
        EXPECT_EQ(s.Keys(), (std::vector<std::string>{"kept"}));
    }
}

// KeepAside copies the text under a stamped key, returns that key and leaves the original in
// place. An empty result means nothing was copied, as for an int or an absent key.
TEST_F(PrefsStoreTest, KeepAsideCopiesADamagedTextUnderABackupKey) {
    PrefsStore s(db);
    s.SetString("SaveData", "{\"money\":{");
    s.SetInt("count", 3);
    std::string backup = s.KeepAside("SaveData");
    ASSERT_EQ(backup.rfind("SaveData.damaged-", 0), 0u) << backup;
    EXPECT_EQ(backup.size(), std::string("SaveData.damaged-20261222T231500").size());
    EXPECT_EQ(s.GetString(backup), "{\"money\":{");
    EXPECT_EQ(s.GetString("SaveData"), "{\"money\":{") << "the caller decides what the key holds next";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept aside under \"" + backup + "\""));

    // Both calls normally share a time stamp, so the stamp alone cannot keep the two keys apart.
    std::string second = s.KeepAside("SaveData");
    EXPECT_NE(second, backup) << "a second backup in the same second gets its own key";
    EXPECT_EQ(s.GetString(second), "{\"money\":{");
    EXPECT_EQ(s.KeepAside("count"), "") << "only texts are kept aside";
    EXPECT_EQ(s.KeepAside("absent"), "");
}

// No store is named here: PlayerPrefs looks up the data folder and changes stores when it changes.
// Creating `b` is enough to make "Box_Data1" disappear, and pointing back at the first folder
// brings it back without "C_P_1".
TEST(PlayerPrefs, FollowsTheDataFolder) {
    TempDataFolder a;
    PlayerPrefs::SetInt("Box_Data1", 3);
    PlayerPrefs::SetString("LT_Box1", "2026-12-22 23:15:00");
    EXPECT_EQ(PlayerPrefs::GetInt("Box_Data1", -1), 3);
    PlayerPrefs::Save();
    EXPECT_TRUE(std::filesystem::exists(a.File("prefs.sqlite3")));
    std::filesystem::path first = a.Path();
    {
        TempDataFolder b;
        EXPECT_FALSE(PlayerPrefs::HasKey("Box_Data1")) << "a new folder is a new store";
        PlayerPrefs::SetFloat("C_P_1", 0.5f);
    }
    DataFolder::SetOverride(first);
    EXPECT_EQ(PlayerPrefs::GetInt("Box_Data1", -1), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("C_P_1"));
    PlayerPrefs::DeleteKey("Box_Data1");
    // The HasKey that follows has to open the store again, so it tests what the file holds and not
    // what was in memory. The same holds after DeleteAll below.
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("Box_Data1"));
    EXPECT_EQ(PlayerPrefs::GetString("LT_Box1"), "2026-12-22 23:15:00");
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("LT_Box1"));
}

}  // namespace
}  // namespace snip::test
