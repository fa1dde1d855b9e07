#pragma once
// The process-wide preference store the game reads and writes: the file prefs.sqlite3 in the data
// folder, opened on first use and opened again whenever the data folder changes. Every write is
// committed and on the disk when its call returns; see PrefsStore for damage and failures.
// Main thread by design; calls from other threads are serialised.

#include <cstdint>
#include <string>

#include "engine/storage/prefs_store.h"

namespace snip {

class PlayerPrefs {
public:
    /// The database's file name inside the data folder.
    static constexpr const char* kFileName = "prefs.sqlite3";

    static void SetString(const std::string& key, const std::string& value);
    /// The text under `key`; `defaultValue` when absent or stored as another kind.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int32_t value);
    /// The integer under `key`; `defaultValue` when absent or stored as another kind.
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    /// The float under `key`; `defaultValue` when absent or stored as another kind.
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    /// True when `key` holds a value of any kind.
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    /// Kept for callers that save at checkpoints: writes are already committed; this retries failed ones.
    static void Save();
    /// Copies a damaged text under `key` to "<key>.damaged-<UTC time>" with a warning; the backup
    /// key, or empty when `key` holds no text.
    static std::string KeepAside(const std::string& key);

    /// Closes the database; the next call opens it again. For shutdown and test fixtures.
    static void Close();
};

}  // namespace snip
