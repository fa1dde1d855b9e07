#pragma once
// One preference database: text, integer and float values by key, in an SQLite file with the table
//     prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('string','int','float')), value)
// in WAL mode with synchronous=FULL, so every write is committed and on the disk when its call
// returns. Values are also kept in memory, so reads never touch the disk.
//
// Damage and trouble:
// - a file that is not a database, fails its integrity check or has another schema is renamed
//   aside ("<file>.damaged-<UTC time>", its WAL with it) with a warning, and a new one is started;
// - a write-ahead log that would lose committed transactions when replayed (see WalCheck), or a
//   store that opens with fewer rows than the last session left (the row count kept in
//   "<file>-rows"), is copied aside under the same names with a warning before anything is
//   written, and the store goes on from what can be read;
// - a row whose value does not match its kind is renamed to "<key>.damaged-<UTC time>" holding
//   the value as text, with a warning naming the key, so the game's next write to the key cannot
//   destroy it;
// - a file that cannot be opened for other reasons (locked, no access, no folder) is left alone
//   with an error line, and the store runs in memory for the session (a file it may read but not
//   write is read first, so the session starts from its values);
// - a write that fails (locked, read-only, disk full) is logged once and kept in memory; it is
//   tried again with every later write and with Save(), so it reaches the disk once it can.
// PlayerPrefs is the process-wide facade over one of these; tests make their own on a path.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace snip {

struct PrefsOptions {
    /// How long a write waits for another connection's lock before it counts as failed.
    int busyTimeoutMs = 250;
};

class PrefsStore {
public:
    /// Opens or creates the database at `file` (its folder is created too). Never throws.
    explicit PrefsStore(std::filesystem::path file, PrefsOptions options = {});
    /// Makes a last attempt at writes still pending, then closes the database.
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// Stores a text under `key`, replacing any value of any kind.
    void SetString(const std::string& key, const std::string& value);
    /// The text under `key`; `defaultValue` when absent or stored as another kind.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    /// Stores a 32-bit integer under `key`, replacing any value of any kind.
    void SetInt(const std::string& key, int32_t value);
    /// The integer under `key`; `defaultValue` when absent or stored as another kind.
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    /// Stores a float under `key`, replacing any value of any kind.
    void SetFloat(const std::string& key, float value);
    /// The float under `key`; `defaultValue` when absent or stored as another kind.
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    /// True when `key` holds a value of any kind.
    bool HasKey(const std::string& key) const;
    /// Removes `key` (nothing happens when absent).
    void DeleteKey(const std::string& key);
    /// Removes every key.
    void DeleteAll();
    /// Every write is already committed; this only retries writes that failed earlier.
    void Save();

    /// Copies the text under `key` to the key "<key>.damaged-<UTC time>" with a warning and returns
    /// that key; empty when `key` holds no text. For a stored record that no longer parses: the
    /// caller keeps it aside this way, then starts from its defaults.
    std::string KeepAside(const std::string& key);

    /// Every key, sorted; for diagnostics and tests.
    std::vector<std::string> Keys() const;
    /// The database file this store was made for.
    const std::filesystem::path& File() const { return file; }
    /// True when the database is open and no write is waiting to reach it.
    bool IsPersistent() const;
    /// Changes committed to the database since it was opened (a value set again unchanged is
    /// not written, so it does not count).
    size_t CommittedWrites() const;

private:
    enum class OpenResult { Ok, Damaged, Unavailable };
    using Value = std::variant<std::string, int32_t, float>;

    void Open();
    OpenResult TryOpen(std::string& why, bool& busy);
    bool ReadWithoutWriting();
    OpenResult CheckSchema(std::string& why, bool& empty);
    int LoadRows();
    void Close();
    void MoveAside(const std::string& why);
    bool KeepCopies(const std::string& why, bool withIndex);
    void SetMisfitsAside();

    std::filesystem::path RowMarkerFile() const;
    std::optional<size_t> ReadRowMarker() const;
    void WriteRowMarker(size_t rows, bool durable);
    size_t CountRows();

    void Put(const std::string& key, Value value);
    bool Flush();
    bool Step(sqlite3_stmt* statement);
    bool Exec(const char* sql);
    void NoteWriteFailure();

    std::filesystem::path file;
    PrefsOptions options;
    mutable std::mutex mutex;

    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* countRows = nullptr;

    // A row LoadRows could not use, with its value as text.
    struct Misfit {
        std::string key;
        std::string kind;
        std::string text;
    };
    std::vector<Misfit> misfits;
    int keylessRows = 0;
    // Rows in the table as last counted, and the count last written to the row marker.
    size_t diskRows = 0;
    std::optional<size_t> markedRows;
    // The rows the last session left, while the store being opened has yet to be compared with it.
    std::optional<size_t> rowsToFind;

    std::map<std::string, Value, std::less<>> values;
    // Writes not yet on the disk: by key, nullopt for a removal; removeAllPending goes first.
    std::map<std::string, std::optional<Value>, std::less<>> pending;
    bool removeAllPending = false;
    bool failing = false;
    size_t writes = 0;
    std::string lastError;
};

}  // namespace snip
