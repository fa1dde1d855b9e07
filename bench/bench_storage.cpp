// The saves of a level claim: the game writes its progress record, a compact JSON text, with one
// PlayerPrefs::SetString per save, and each save is committed and on the disk when the call
// returns. The floor is the same upsert done straight on SQLite with one prepared statement, WAL
// and synchronous=FULL, into the same table, so what is left is the store's own cost.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/storage/data_folder.h"
#include "engine/storage/json_utility.h"
#include "engine/storage/player_prefs.h"
#include "game/game_data.h"
#include "game/save_data.h"
#include "idle/idle_currency.h"

namespace {

using snipwell::IdleCurrency;
using snipwell::SaveData;

constexpr const char* kSaveKey = "SaveData";
constexpr size_t kRecordCount = 256;

// Records as a run of claims leaves them: the balance grows and the level index moves on.
const std::vector<std::string>& RecordTexts() {
    static const auto texts = [] {
        std::vector<std::string> v;
        SaveData record;
        record.Sound = record.Music = record.Haptic = true;
        record.IsOnBoard = true;
        record.money = IdleCurrency(0.125, 4);
        for (size_t i = 0; i < kRecordCount; ++i) {
            record.money += record.money * IdleCurrency(0.37, 0);
            record.Client = static_cast<int32_t>(i % 40);
            v.push_back(snip::JsonUtility::ToJson(record));
        }
        return v;
    }();
    return texts;
}

// A fresh folder under the system's temporary folder, removed again when the benchmark ends.
class TempFolder {
public:
    explicit TempFolder(const std::string& what) {
        path = std::filesystem::temp_directory_path() /
               ("snipwell-bench-" + what + "-" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path path;
};

void Check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) {
        throw std::runtime_error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    }
}

// The store's database as PrefsStore makes it, driven by hand.
class DirectTable {
public:
    explicit DirectTable(const std::filesystem::path& file) {
        Check(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), db, "open");
        Check(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), db, "WAL");
        Check(sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr), db, "synchronous");
        Check(sqlite3_exec(db,
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
                           "('string','int','float')), value)",
                           nullptr, nullptr, nullptr),
              db, "create");
        Check(sqlite3_prepare_v3(db,
                                 "INSERT INTO prefs(key, kind, value) VALUES (?1, ?2, ?3) "
                                 "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                                 -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr),
              db, "prepare");
    }
    ~DirectTable() {
        sqlite3_finalize(upsert);
        sqlite3_close(db);
    }
    DirectTable(const DirectTable&) = delete;
    DirectTable& operator=(const DirectTable&) = delete;

    // One autocommit statement: committed and synced when it returns.
    void Put(const std::string& key, const std::string& text) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, "string", 6, SQLITE_STATIC);
        sqlite3_bind_text(upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        Check(rc, db, "upsert");
    }

private:
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
};

void SetSaveCounters(benchmark::State& state, int64_t saves) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * saves);
    state.counters["saves"] = static_cast<double>(saves);
}

// Floor: N upserts of the record through SQLite directly.
void BM_SaveRecord_Sqlite(benchmark::State& state) {
    const auto saves = state.range(0);
    const auto& texts = RecordTexts();
    TempFolder folder("storage-direct");
    DirectTable table(folder.path / "prefs.sqlite3");
    const std::string key = kSaveKey;
    table.Put(key, texts[0]);
    size_t next = 1;
    for (auto _ : state) {
        for (int64_t i = 0; i < saves; ++i) {
            table.Put(key, texts[next]);
            next = (next + 1) % texts.size();
        }
    }
    SetSaveCounters(state, saves);
}

// The game's path: the same N records through PlayerPrefs::SetString.
void BM_SaveRecord_PlayerPrefs(benchmark::State& state) {
    const auto saves = state.range(0);
    const auto& texts = RecordTexts();
    TempFolder folder("storage-prefs");
    snip::DataFolder::SetOverride(folder.path);
    const std::string key = kSaveKey;
    snip::PlayerPrefs::SetString(key, texts[0]);  // opens and checks the database outside the timing
    if (snip::PlayerPrefs::GetString(key) != texts[0]) state.SkipWithError("the record did not read back");
    size_t next = 1;
    for (auto _ : state) {
        for (int64_t i = 0; i < saves; ++i) {
            snip::PlayerPrefs::SetString(key, texts[next]);
            next = (next + 1) % texts.size();
        }
    }
    SetSaveCounters(state, saves);
    snip::PlayerPrefs::Close();
    snip::DataFolder::SetOverride({});
}

// A level claim as the level-end screen makes it: the record is saved when the amount is claimed
// (balance and level index changed), again when the new day starts 2 s later and again when the
// next client is loaded, both unchanged. Counted as three saves, like three floor upserts.
void BM_LevelClaim_GameData(benchmark::State& state) {
    constexpr int64_t kClaimSaves = 3;
    TempFolder folder("storage-claim");
    snip::DataFolder::SetOverride(folder.path);
    snipwell::GameData data;
    data.MyData.IsOnBoard = true;
    data.MyData.money = IdleCurrency(0.125, 4);
    data.SaveData();  // opens and checks the database outside the timing
    for (auto _ : state) {
        data.MyData.money += IdleCurrency(200.0, 0);
        data.MyData.Client = (data.MyData.Client + 1) % 47;
        for (int64_t i = 0; i < kClaimSaves; ++i) data.SaveData();
    }
    SetSaveCounters(state, kClaimSaves);
    snip::PlayerPrefs::Close();
    snip::DataFolder::SetOverride({});
}

BENCHMARK(BM_SaveRecord_Sqlite)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRecord_PlayerPrefs)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelClaim_GameData)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
