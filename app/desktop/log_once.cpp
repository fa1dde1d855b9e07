#include "app/desktop/log_once.h"

#include <mutex>
#include <unordered_set>

namespace snip::desktop {

void LogOnce(const std::string& key, LogLevel level, const std::string& text) {
    static std::mutex mutex;
    static std::unordered_set<std::string> seen;
    {
        std::lock_guard lock(mutex);
        if (seen.count(key)) return;
        if (seen.size() < 512) seen.insert(key);
    }
    Log::Write(level, text);
}

}  // namespace snip::desktop
