/*
 * Passes a message to the log the first time its key appears, remembering keys in a process-wide
 * set guarded by a mutex.
 */
#include "app/desktop/log_once.h"

#include <mutex>
#include <unordered_set>

namespace snip::desktop {

void LogOnce(const std::string& key, LogLevel level, const std::string& text) {
    static std::mutex mutex;
    static std::unordered_set<std::string> seen;
    static bool full = false;
    constexpr size_t kLimit = 512;
    {
        std::lock_guard lock(mutex);
        if (seen.count(key)) return;
        if (seen.size() >= kLimit) {
            if (full) return;
            full = true;
            Log::Warning("Desktop: more than " + std::to_string(kLimit) + " distinct problems; later ones are not shown");
            return;
        }
        seen.insert(key);
    }
    // Written after the lock is released, so other threads can check their keys meanwhile.
    Log::Write(level, text);
}

}  // namespace snip::desktop
