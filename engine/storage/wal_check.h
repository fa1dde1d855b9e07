#pragma once
// A look at an SQLite database's write-ahead log ("<db>-wal") and its index ("<db>-shm") before any
// connection opens them. SQLite replays the log only up to its first frame that fails its salt or
// checksum and silently drops everything after it; the first write then overwrites the rest. A
// flipped byte in a log that holds a whole session would so turn the player into a new one without
// a word. This check tells such damage apart from what a kill or a crash leaves behind (a torn last
// transaction that never returned, stale frames of an earlier log generation), so the store can
// keep a copy and warn before the frames are gone.

#include <cstdint>
#include <filesystem>
#include <string>

namespace snip {

struct WalCheck {
    /// True when committed transactions of the log cannot be replayed.
    bool damaged = false;
    /// What was found, for the warning: frame numbers and counts, never page contents.
    std::string why;
    /// Frames SQLite will replay (up to the last commit before the first bad frame).
    uint32_t replayable = 0;

    /// Judges the log of `db` as it is on the disk. A missing or empty log is healthy. Damage is:
    /// a log header that fails its checksum in front of whole frames; a commit of the log's own
    /// generation after its first bad frame; or an index (left by a process that was killed) that
    /// records more committed frames than can be replayed. Never throws.
    static WalCheck Inspect(const std::filesystem::path& db);
};

}  // namespace snip
