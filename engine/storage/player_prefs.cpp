/*
 * Serves every static PlayerPrefs call from one PrefsStore held in a function-local static. Each
 * call goes through With, which takes the facade's mutex, compares the data folder's generation
 * with the one the store was opened for, reopens the store if they differ, and only then runs the
 * call. The same lock covers opening, use and Close, so no call can meet a store that is being
 * replaced.
 */
#include "engine/storage/player_prefs.h"

#include <memory>
#include <mutex>

#include "engine/storage/data_folder.h"

namespace snip {
namespace {

struct Facade {
    std::mutex mutex;
    std::unique_ptr<PrefsStore> store;
    // Meaningful only while `store` is set: an empty store forces an opening whatever this holds.
    uint64_t generation = 0;
};

Facade& F() {
    static Facade f;
    return f;
}

// Runs `call` on the store of the current data folder, opening it when needed.
template <typename Call>
auto With(Call&& call) {
    Facade& f = F();
    std::lock_guard lock(f.mutex);
    uint64_t now = DataFolder::Generation();
    if (!f.store || f.generation != now) {
        f.store.reset();  // the old file is flushed and closed before the new one opens
        f.store = std::make_unique<PrefsStore>(DataFolder::File(PlayerPrefs::kFileName));
        f.generation = now;
    }
    // Runs under a mutex that is not recursive, so `call` must not use PlayerPrefs again.
    return call(*f.store);
}

}  // namespace

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    With([&](PrefsStore& s) { s.SetString(key, value); });
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return With([&](PrefsStore& s) { return s.GetString(key, defaultValue); });
}
void PlayerPrefs::SetInt(const std::string& key, int32_t value) {
    With([&](PrefsStore& s) { s.SetInt(key, value); });
}
int32_t PlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) {
    return With([&](PrefsStore& s) { return s.GetInt(key, defaultValue); });
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    With([&](PrefsStore& s) { s.SetFloat(key, value); });
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return With([&](PrefsStore& s) { return s.GetFloat(key, defaultValue); });
}
bool PlayerPrefs::HasKey(const std::string& key) {
    return With([&](PrefsStore& s) { return s.HasKey(key); });
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    With([&](PrefsStore& s) { s.DeleteKey(key); });
}
void PlayerPrefs::DeleteAll() {
    With([](PrefsStore& s) { s.DeleteAll(); });
}
void PlayerPrefs::Save() {
    With([](PrefsStore& s) { s.Save(); });
}
std::string PlayerPrefs::KeepAside(const std::string& key) {
    return With([&](PrefsStore& s) { return s.KeepAside(key); });
}

void PlayerPrefs::Close() {
    Facade& f = F();
    std::lock_guard lock(f.mutex);
    // The store's destructor makes the last write attempt here, still under the lock.
    f.store.reset();
}

}  // namespace snip
