#pragma once
// A player's session that ends the way a phone ends a game: the process is killed after its last
// write, so nothing is checkpointed and every committed write is still in the write-ahead log,
// next to the log's index. Also byte-level access to that log for the damage tests.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/prefs_store.h"

namespace snip::test {

/// The progress record after `level` levels, as the game writes it.
inline std::string SaveText(int level) {
    return R"({"money":{"Value":1.5,"Exp":3},"Sound":true,"Music":true,"Haptic":true,"Client":)" +
           std::to_string(level) + R"(,"IsOnBoard":true})";
}

/// Runs `play` on a store at `db` in a child process and kills the child when it returns. True
/// when the child died of the kill (and not of something else first).
inline bool KilledSession(const std::filesystem::path& db, const std::function<void(PrefsStore&)>& play) {
    pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        Log::SetConsoleEnabled(false);
        PrefsStore store(db);
        play(store);
        ::kill(::getpid(), SIGKILL);
        ::_exit(2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

/// Plays `levels` levels, saving the progress record after each.
inline bool KilledAfterLevels(const std::filesystem::path& db, int levels) {
    return KilledSession(db, [levels](PrefsStore& s) {
        for (int level = 1; level <= levels; ++level) s.SetString("SaveData", SaveText(level));
    });
}

inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::filesystem::path WithSuffix(const std::filesystem::path& p, const char* suffix) {
    std::filesystem::path out = p;
    out += suffix;
    return out;
}

/// The layout of the log: a 32-byte header, then frames of a 24-byte header and one page.
struct WalLayout {
    std::size_t pageSize = 0;
    std::size_t frames = 0;

    explicit WalLayout(const std::string& wal) {
        if (wal.size() < 32) return;
        auto byte = [&](std::size_t i) {
            return static_cast<std::size_t>(static_cast<unsigned char>(wal[i]));
        };
        pageSize = (byte(8) << 24) | (byte(9) << 16) | (byte(10) << 8) | byte(11);
        if (pageSize > 0) frames = (wal.size() - 32) / (24 + pageSize);
    }
    /// Where frame `n` (from 1) starts.
    std::size_t Frame(std::size_t n) const { return 32 + (n - 1) * (24 + pageSize); }
    /// A byte inside the page of frame `n`.
    std::size_t PageByte(std::size_t n) const { return Frame(n) + 24 + pageSize / 2; }
};

}  // namespace snip::test
