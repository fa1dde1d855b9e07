/*
 * Resolves the data folder on demand and caches it under one mutex; an override drops the cached
 * path, so the next Path() call resolves and creates it again.
 */
#include "engine/storage/data_folder.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/core/log.h"

namespace snip {
namespace {

struct State {
    std::mutex mutex;
    std::filesystem::path overridePath;
    std::filesystem::path resolved;
    std::atomic<uint64_t> generation{0};
};

State& S() {
    static State s;
    return s;
}

std::filesystem::path FromEnvironment() {
    // A variable set to an empty text counts as unset: with XDG_DATA_HOME="" and HOME=/home/u the
    // result is /home/u/.local/share/snipwell.
    if (const char* d = std::getenv("SNIPWELL_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "snipwell";
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local" / "share" / "snipwell";
    return std::filesystem::current_path() / "snipwell-data";
}

}  // namespace

std::filesystem::path DataFolder::Path() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.resolved.empty()) {
        s.resolved = s.overridePath.empty() ? FromEnvironment() : s.overridePath;
        std::error_code ec;
        std::filesystem::create_directories(s.resolved, ec);
        // After a failure the path stays cached and is still returned; creation is not retried
        // until SetOverride clears it.
        if (ec) Log::Error("Cannot create the data folder " + s.resolved.string() + ": " + ec.message());
    }
    return s.resolved;
}

std::filesystem::path DataFolder::File(const std::string& name) { return Path() / name; }

void DataFolder::SetOverride(const std::filesystem::path& path) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.overridePath = path;
    s.resolved.clear();
    // Raised under the lock, so whoever sees the new number and then calls Path() gets the new
    // folder.
    s.generation.fetch_add(1);
}

uint64_t DataFolder::Generation() { return S().generation.load(); }

}  // namespace snip
