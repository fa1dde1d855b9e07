#include "engine/storage/prefs_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/storage/stored_file.h"
#include "engine/storage/wal_check.h"

namespace snip {
namespace {

// Both executed for a new file and compared with the schema of an existing one. Changing more than
// blanks or letter case here makes every existing database count as damaged, so it would be moved
// aside.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('string','int','float')), "
    "value)";

// Schema texts compared without blanks or case, so a table made by hand with other spacing counts.
std::string Squeezed(const char* sql) {
    // "CREATE TABLE prefs (" and "create table prefs(" both become "createtableprefs(".
    std::string out;
    for (const char* p = sql; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return out;
}

bool IsDamage(int code) {
    // Extended result codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) &
    // 0xff gives 11, SQLITE_CORRUPT.
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

const char* KindName(std::size_t index) {
    // Indexed by Value::index(), so the order must follow the variant's alternatives, and the
    // names must be those the table's CHECK accepts.
    static const char* const names[] = {"string", "int", "float"};
    return names[index];
}

// Runs one pragma or statement without parameters, handing each row's first column to `row`.
template <typename F>
int Query(sqlite3* db, const char* sql, F&& row) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    // A failed prepare leaves `st` null, so there is nothing to finalize. Column pointers die with
    // the next step, so `row` must copy what it wants to keep.
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A value as text, for keeping aside a value that its kind cannot hold.
std::string TextOf(sqlite3_stmt* st, int col) {
    switch (sqlite3_column_type(st, col)) {
        case SQLITE_INTEGER:
            return std::to_string(sqlite3_column_int64(st, col));
        case SQLITE_FLOAT: {
            char buf[32];
            auto end = std::to_chars(buf, buf + sizeof buf, sqlite3_column_double(st, col)).ptr;
            return std::string(buf, end);
        }
        case SQLITE_NULL:
            return {};
        default: {
            const void* bytes = sqlite3_column_blob(st, col);
            auto size = static_cast<std::size_t>(sqlite3_column_bytes(st, col));
            return bytes ? std::string(static_cast<const char*>(bytes), size) : std::string();
        }
    }
}

std::string ErrorText(sqlite3* db, int rc) {
    // The handle describes its most recent failed call, so this has to run before anything else is
    // done on `db`. A null handle leaves only the generic text for the code.
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

}  // namespace

PrefsStore::PrefsStore(std::filesystem::path path, PrefsOptions opts) : file(std::move(path)), options(opts) {
    Open();
}

PrefsStore::~PrefsStore() {
    std::lock_guard lock(mutex);
    // Flush also returns false when no database is open and changes are queued, so an in-memory
    // session reports its losses here. A pending DeleteAll counts as one: with two later writes
    // the line says 3.
    if (!Flush())
        Log::Error("Preference store " + file.string() + ": " +
                   std::to_string(pending.size() + (removeAllPending ? 1 : 0)) +
                   " change(s) of this session could not be written and are lost");
    Close();
}

void PrefsStore::Open() {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const bool existed = std::filesystem::exists(file, ec);
    const std::optional<size_t> lastSessionRows = ReadRowMarker();
    // The log is judged before any connection replays it: the first write after a replay
    // overwrites whatever the replay dropped.
    bool reported = false;
    bool walKept = false;
    const WalCheck wal = WalCheck::Inspect(file);
    if (wal.damaged) {
        walKept = KeepCopies("its write-ahead log is damaged (" + wal.why + ")", true);
        reported = true;
    }
    if (existed && !reported) rowsToFind = lastSessionRows;
    std::string why;
    bool busy = false;
    OpenResult result = TryOpen(why, busy);
    if (result == OpenResult::Damaged) {
        MoveAside(why);
        rowsToFind.reset();
        result = TryOpen(why, busy);
    }
    rowsToFind.reset();
    if (result != OpenResult::Ok) {
        Close();
        values.clear();
        if (result == OpenResult::Unavailable && !busy && ReadWithoutWriting()) {
            Log::Error("Preference store " + file.string() + " cannot be opened for writing (" + why +
                       "); its values are read, changes are kept in memory for this session only");
            SetMisfitsAside();
            return;
        }
        misfits.clear();
        Log::Error("Preference store " + file.string() + " cannot be opened (" + why +
                   "); values are kept in memory for this session only");
        return;
    }
    const bool writable = sqlite3_db_readonly(db, "main") == 0;
    if (!writable)
        Log::Error("Preference store " + file.string() +
                   " is read-only; changes are kept in memory for this session only");
    // With its copy kept, the log's readable part goes into the database and the log is emptied:
    // frames left behind the break would otherwise read as damage again at every start.
    if (walKept && writable) Query(db, "PRAGMA wal_checkpoint(TRUNCATE)", [](sqlite3_stmt*) {});
    markedRows = lastSessionRows;
    if (writable && markedRows != diskRows) WriteRowMarker(diskRows, false);
    SetMisfitsAside();
}

// Copies the database and its log (and, for a damaged log, its index) aside under one backup name,
// leaving the originals for SQLite to open.
bool PrefsStore::KeepCopies(const std::string& why, bool withIndex) {
    namespace fs = std::filesystem;
    const std::string base = StoredFile::AsideName(file.string(), [](const std::string& name) {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"})
            if (fs::exists(fs::symlink_status(name + suffix, ec))) return true;
        return false;
    });
    std::string kept;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (!withIndex && std::string_view(suffix) == "-shm") continue;
        const fs::path from = file.string() + suffix;
        std::error_code ec;
        // An empty log is what SQLite makes on opening; it holds nothing to keep.
        if (!fs::exists(from, ec) || (*suffix && fs::file_size(from, ec) == 0)) continue;
        const fs::path to = base + suffix;
        std::string error;
        if (!StoredFile::CopyDurably(from, to, &error)) {
            Log::Error("Preference store " + file.string() + ": " + why + ", and " +
                       from.filename().string() + " could not be copied aside (" + error +
                       "); going on from the values that can be read");
            return false;
        }
        kept += (kept.empty() ? "" : ", ") + to.filename().string();
    }
    Log::Warning("Preference store " + file.string() + ": " + why + "; copies kept as " + kept +
                 "; going on from the values that can be read");
    return true;
}

// Rows whose value does not fit their kind read as absent, so the game would soon write its default
// over them. Each is renamed to a backup key holding the value as text; where the store cannot
// write, the row is left as it is.
void PrefsStore::SetMisfitsAside() {
    if (keylessRows > 0)
        Log::Warning("Preference store " + file.string() + ": " + std::to_string(keylessRows) +
                     " row(s) without a key are ignored");
    keylessRows = 0;
    const bool canWrite = db && sqlite3_db_readonly(db, "main") == 0;
    std::set<std::string, std::less<>> misfitKeys;
    for (const Misfit& m : misfits) misfitKeys.insert(m.key);
    for (Misfit& m : misfits) {
        const std::string what = "Preference store " + file.string() + ": the value under \"" + m.key +
                                 "\" is not a valid '" + m.kind + "'";
        if (!canWrite) {
            Log::Warning(what + " and is ignored");
            continue;
        }
        const std::string backup = StoredFile::AsideName(m.key, [&](const std::string& k) {
            return values.count(k) > 0 || pending.count(k) > 0 || misfitKeys.count(k) > 0;
        });
        values[backup] = m.text;
        pending[backup] = std::move(m.text);
        pending[m.key] = std::nullopt;
        Log::Warning(what + "; kept aside as text under \"" + backup + "\"");
    }
    misfits.clear();
    if (canWrite) Flush();
}

PrefsStore::OpenResult PrefsStore::TryOpen(std::string& why, bool& busy) {
    auto fail = [&](int code) {
        why = ErrorText(db, code);
        int primary = code & 0xff;
        busy = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    Close();
    values.clear();
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, options.busyTimeoutMs);
    // Judge the file before changing anything in it: a damaged file is kept as it was found, so
    // no checkpoint on close and no switch to WAL until it has passed.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::vector<std::string> problems;
    diskRows = 0;
    misfits.clear();
    keylessRows = 0;
    rc = Query(db, "PRAGMA integrity_check", [&](sqlite3_stmt* st) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        problems.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
    });
    if (rc != SQLITE_OK) return fail(rc);
    if (problems.size() != 1 || problems[0] != "ok") {
        why = "integrity check: " + (problems.empty() ? std::string("no answer") : problems[0]);
        return OpenResult::Damaged;
    }
    bool empty = false;
    OpenResult schema = CheckSchema(why, empty);
    if (schema != OpenResult::Ok) return schema;
    if (!empty && (rc = LoadRows()) != SQLITE_OK) return fail(rc);
    // Judged before anything is written, while the log is still as the last session left it.
    if (rowsToFind && diskRows < *rowsToFind)
        KeepCopies("opened with " + std::to_string(diskRows) + " key(s) where the last session left " +
                       std::to_string(*rowsToFind) + " (its write-ahead log is missing or damaged)",
                   false);
    rowsToFind.reset();

    rc = Query(db, "PRAGMA journal_mode=WAL", [](sqlite3_stmt*) {});
    if (rc == SQLITE_OK) rc = Query(db, "PRAGMA synchronous=FULL", [](sqlite3_stmt*) {});
    if (rc == SQLITE_OK && empty) rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    const unsigned int persistent = SQLITE_PREPARE_PERSISTENT;
    const char* sqlUpsert =
        "INSERT INTO prefs(key, kind, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
    rc = sqlite3_prepare_v3(db, sqlUpsert, -1, persistent, &upsert, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db, "DELETE FROM prefs WHERE key = ?1", -1, persistent, &remove, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db, "DELETE FROM prefs", -1, persistent, &removeAll, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db, "SELECT count(*) FROM prefs", -1, persistent, &countRows, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    return OpenResult::Ok;
}

PrefsStore::OpenResult PrefsStore::CheckSchema(std::string& why, bool& empty) {
    bool hasTable = false;
    bool foreign = false;
    std::string tableSql;
    int rc = Query(db, "SELECT type, name, sql FROM sqlite_schema", [&](sqlite3_stmt* st) {
        auto text = [&](int col) {
            const unsigned char* t = sqlite3_column_text(st, col);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        std::string type = text(0), name = text(1);
        // SQLite creates the index sqlite_autoindex_prefs_1 itself for the text primary key, so it
        // is expected. Anything else, even one extra view beside `prefs`, makes the database
        // foreign.
        if (type == "table" && name == "prefs") {
            hasTable = true;
            tableSql = text(2);
        } else if (!(type == "index" && name == "sqlite_autoindex_prefs_1")) {
            foreign = true;
        }
    });
    if (rc != SQLITE_OK) {
        why = ErrorText(db, rc);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    // A new or zero-byte file holds no objects at all; it is accepted and TryOpen creates the
    // table.
    empty = !hasTable && !foreign;
    if (empty) return OpenResult::Ok;
    if (foreign || Squeezed(tableSql.c_str()) != Squeezed(kCreateTable)) {
        why = "the database has another schema";
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

int PrefsStore::LoadRows() {
    misfits.clear();
    keylessRows = 0;
    size_t rows = 0;
    int rc = Query(db, "SELECT key, kind, value FROM prefs", [&](sqlite3_stmt* st) {
        ++rows;
        const unsigned char* k = sqlite3_column_text(st, 0);
        const unsigned char* kindText = sqlite3_column_text(st, 1);
        if (!k) {
            ++keylessRows;
            return;
        }
        std::string key(reinterpret_cast<const char*>(k),
                        static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        std::string kind(kindText ? reinterpret_cast<const char*>(kindText) : "");
        auto skip = [&] { misfits.push_back({key, kind, TextOf(st, 2)}); };
        int type = sqlite3_column_type(st, 2);
        if (kind == "string" && type == SQLITE_TEXT) {
            const unsigned char* t = sqlite3_column_text(st, 2);
            values[key] = std::string(reinterpret_cast<const char*>(t),
                                      static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
        } else if (kind == "int" && type == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(st, 2);
            if (!std::in_range<int32_t>(v)) {
                skip();
                return;
            }
            values[key] = static_cast<int32_t>(v);
        } else if (kind == "float" &&
                   (type == SQLITE_FLOAT || type == SQLITE_INTEGER || type == SQLITE_NULL)) {
            // SQLite stores NaN as NULL, so NULL under 'float' reads back as the NaN that was written.
            double d =
                type == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN() : sqlite3_column_double(st, 2);
            if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
                skip();
                return;
            }
            values[key] = static_cast<float>(d);
        } else {
            skip();
        }
    });
    if (rc != SQLITE_OK) return rc;
    diskRows = rows;
    return SQLITE_OK;
}

// A file we may not write (read-only file or folder) can still be read as a snapshot, so the
// player's progress shows even though this session's changes cannot be kept. Locked files are not
// read this way: a snapshot taken under another writer could be half-done.
bool PrefsStore::ReadWithoutWriting() {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::string uri = "file:";
    for (char c : file.string()) {
        // These characters have a meaning in a URI. For '%' (0x25) the high half gives '2' and the
        // low half '5', so "a%b" becomes "a%25b".
        if (c == '?' || c == '#' || c == '%') {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += hex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    // Tells SQLite that the file cannot change, so it takes no locks and needs no write access
    // beside it.
    uri += "?immutable=1";
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::string why;
    bool empty = false;
    std::string verdict;
    bool ok = rc == SQLITE_OK && Query(db, "PRAGMA quick_check", [&](sqlite3_stmt* st) {
                                     const unsigned char* t = sqlite3_column_text(st, 0);
                                     if (verdict.empty() && t) verdict = reinterpret_cast<const char*>(t);
                                 }) == SQLITE_OK;
    // The order matters: the schema is checked before rows are read, and a database without the
    // table counts as a failure here.
    ok = ok && verdict == "ok" && CheckSchema(why, empty) == OpenResult::Ok && !empty &&
         LoadRows() == SQLITE_OK;
    // Closed even on success: the values stay in memory, and the null `db` keeps later writes
    // queued.
    Close();
    if (!ok) values.clear();
    return ok;
}

void PrefsStore::Close() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    sqlite3_finalize(removeAll);
    sqlite3_finalize(countRows);
    upsert = remove = removeAll = countRows = nullptr;
    if (db) sqlite3_close(db);
    db = nullptr;
}

void PrefsStore::MoveAside(const std::string& why) {
    Close();
    std::filesystem::path wal = file;
    wal += "-wal";
    std::filesystem::path shm = file;
    shm += "-shm";
    std::filesystem::path aside = StoredFile::KeepAside(file);
    std::error_code ec;
    if (!aside.empty() && std::filesystem::exists(wal, ec)) {
        // The WAL belongs to the old file; left here it could be replayed into the new database.
        std::filesystem::path walAside = aside;
        walAside += "-wal";
        std::filesystem::rename(wal, walAside, ec);
        // If the WAL cannot follow its database it is deleted, since leaving it would endanger the
        // new one.
        if (ec) std::filesystem::remove(wal, ec);
    }
    // The shared-memory file is only an index that SQLite rebuilds from the WAL.
    std::filesystem::remove(shm, ec);
    if (aside.empty()) {
        Log::Warning("Preference store " + file.string() + " is damaged (" + why +
                     ") and could not be moved aside");
        return;
    }
    Log::Warning("Preference store " + file.string() + " is damaged (" + why + "); moved aside to " +
                 aside.filename().string() + ", starting a new one");
}

// The argument's type selects the variant alternative, and that decides the kind stored in the
// file.
void PrefsStore::SetString(const std::string& key, const std::string& value) {
    Put(key, value);
}
void PrefsStore::SetInt(const std::string& key, int32_t value) {
    Put(key, value);
}
void PrefsStore::SetFloat(const std::string& key, float value) {
    Put(key, value);
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard lock(mutex);
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

int32_t PrefsStore::GetInt(const std::string& key, int32_t defaultValue) const {
    std::lock_guard lock(mutex);
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (const auto* v = std::get_if<int32_t>(&it->second)) return *v;
    return defaultValue;
}

// Kinds are not converted: after SetInt("level", 3), GetFloat("level", 1.0f) returns 1.0f.
float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
    std::lock_guard lock(mutex);
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (const auto* v = std::get_if<float>(&it->second)) return *v;
    return defaultValue;
}

bool PrefsStore::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex);
    return values.find(key) != values.end();
}

void PrefsStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex);
    values.erase(key);
    // Replaces any queued value for the key. It is queued even when `values` lacks the key,
    // because the file may hold a row that loading skipped.
    pending[key] = std::nullopt;
    Flush();
}

void PrefsStore::DeleteAll() {
    std::lock_guard lock(mutex);
    values.clear();
    // Earlier queued changes are covered by the removal of all rows. Changes queued after this
    // call are written after it, so they survive.
    pending.clear();
    removeAllPending = true;
    Flush();
}

void PrefsStore::Save() {
    std::lock_guard lock(mutex);
    Flush();
}

std::string PrefsStore::KeepAside(const std::string& key) {
    std::string text;
    {
        std::lock_guard lock(mutex);
        auto it = values.find(key);
        if (it == values.end()) return {};
        const auto* v = std::get_if<std::string>(&it->second);
        if (!v) return {};
        text = *v;
    }
    const std::string backup = StoredFile::AsideName(key, [this](const std::string& k) { return HasKey(k); });
    SetString(backup, text);
    Log::Warning("Preference store: the text under \"" + key + "\" is damaged; kept aside under \"" + backup +
                 "\"");
    return backup;
}

std::vector<std::string> PrefsStore::Keys() const {
    std::lock_guard lock(mutex);
    std::vector<std::string> keys;
    keys.reserve(values.size());
    for (const auto& [k, v] : values) keys.push_back(k);
    return keys;
}

bool PrefsStore::IsPersistent() const {
    std::lock_guard lock(mutex);
    return db != nullptr && pending.empty() && !removeAllPending && sqlite3_db_readonly(db, "main") == 0;
}

size_t PrefsStore::CommittedWrites() const {
    std::lock_guard lock(mutex);
    return writes;
}

void PrefsStore::Put(const std::string& key, Value value) {
    std::lock_guard lock(mutex);
    // A value already on the disk is not written again: the game saves its record at several
    // steps of a level's end, often unchanged, and each commit waits for the disk.
    auto known = values.find(key);
    if (known != values.end() && known->second == value && !pending.count(key) && !removeAllPending && db) return;
    values[key] = value;
    pending[key] = std::move(value);
    Flush();
}

bool PrefsStore::Step(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    // Taken before the reset, which could change the handle's error state.
    if (rc != SQLITE_DONE) lastError = ErrorText(db, rc);
    sqlite3_reset(statement);
    // Drops the pointers bound with SQLITE_STATIC, which refer to strings that live only as long
    // as their entry in `pending`.
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

bool PrefsStore::Exec(const char* sql) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) lastError = ErrorText(db, rc);
    return rc == SQLITE_OK;
}

// Writes everything pending. One change is one autocommit statement; a backlog after failures goes
// in one transaction, so it lands whole or not at all.
bool PrefsStore::Flush() {
    if (pending.empty() && !removeAllPending) return true;
    if (!db) return false;
    size_t removals = 0;
    for (const auto& [key, value] : pending) removals += value ? 0 : 1;
    if (removeAllPending || removals > 0) {
        // The row marker must never claim more rows than the disk holds, or a kill just after this
        // commit would read as lost rows at the next start: it goes down first, and durably.
        size_t floor = removeAllPending ? 0 : CountRows();
        floor = floor > removals ? floor - removals : 0;
        if (markedRows && *markedRows > floor) WriteRowMarker(floor, true);
    }
    bool batch = removeAllPending || pending.size() > 1;
    if (batch && !Exec("BEGIN IMMEDIATE")) {
        NoteWriteFailure();
        return false;
    }
    bool ok = !removeAllPending || Step(removeAll);
    for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
        const std::string& key = it->first;
        if (!it->second) {
            sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            ok = Step(remove);
            continue;
        }
        const Value& v = *it->second;
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, KindName(v.index()), -1, SQLITE_STATIC);
        if (const auto* s = std::get_if<std::string>(&v))
            sqlite3_bind_text(upsert, 3, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
        else if (const auto* i = std::get_if<int32_t>(&v))
            sqlite3_bind_int64(upsert, 3, *i);
        else
            sqlite3_bind_double(upsert, 3, static_cast<double>(std::get<float>(v)));
        ok = Step(upsert);
    }
    if (ok && batch) ok = Exec("COMMIT");
    if (!ok) {
        NoteWriteFailure();
        if (batch && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    writes += pending.size() + (removeAllPending ? 1 : 0);
    pending.clear();
    removeAllPending = false;
    // Raised only after the commit is on the disk; a marker left lower by a kill is harmless.
    diskRows = CountRows();
    if (markedRows != diskRows) WriteRowMarker(diskRows, false);
    if (failing) {
        failing = false;
        Log::Info("Preference store " + file.string() + ": earlier changes have now been written");
    }
    return true;
}

std::filesystem::path PrefsStore::RowMarkerFile() const {
    std::filesystem::path marker = file;
    marker += "-rows";
    return marker;
}

// The row marker is ten digits and a newline: anything else (a missing file, a torn or foreign one)
// is no claim at all.
std::optional<size_t> PrefsStore::ReadRowMarker() const {
    std::optional<std::string> text = StoredFile::Read(RowMarkerFile());
    if (!text || text->size() != 11 || text->back() != '\n') return std::nullopt;
    size_t rows = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + 10, rows);
    if (ec != std::errc() || end != text->data() + 10) return std::nullopt;
    return rows;
}

// Rewritten in place at one fixed length, so a write is never seen half done.
void PrefsStore::WriteRowMarker(size_t rows, bool durable) {
    char text[16];
    std::snprintf(text, sizeof text, "%010zu\n", std::min<size_t>(rows, 9999999999));
    const std::filesystem::path marker = RowMarkerFile();
    int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && ::pwrite(fd, text, 11, 0) == 11 && (!durable || ::fsync(fd) == 0);
    if (fd >= 0) ::close(fd);
    if (ok) {
        markedRows = rows;
        return;
    }
    // A marker that might claim too much is worse than none.
    ::unlink(marker.c_str());
    markedRows.reset();
}

size_t PrefsStore::CountRows() {
    size_t rows = diskRows;
    if (countRows && sqlite3_step(countRows) == SQLITE_ROW)
        rows = static_cast<size_t>(sqlite3_column_int64(countRows, 0));
    if (countRows) sqlite3_reset(countRows);
    return rows;
}

// Expects `lastError` from the Step or Exec that has just failed. A later successful Flush clears
// `failing`, so the next run of failures is logged again.
void PrefsStore::NoteWriteFailure() {
    // One line per run of failures: a game writing every level must not flood the log.
    if (failing) return;
    failing = true;
    Log::Error("Preference store " + file.string() + ": a write failed (" + lastError +
               "); values are kept in memory and written when the store allows it");
}

}  // namespace snip
