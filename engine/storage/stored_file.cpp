/*
 * Replaces, reads, copies and renames whole files through POSIX descriptors, syncing data before a
 * new name is relied on. Replacement goes through a temporary sibling and a rename, while copying
 * writes straight to its target and deletes it on failure. Both share the write loop and the
 * folder sync, and both save the errno text before cleanup calls can change it. Names for damaged
 * files come from one timestamp suffix plus a counter that skips names in use.
 */
#include "engine/storage/stored_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/wall_clock.h"

namespace snip {
namespace {

std::string ErrnoText() {
    return std::strerror(errno);
}

// A single write may take fewer bytes than asked, so the loop advances until none are left; zero
// bytes succeed at once. On false, errno still holds the reason for the caller to read.
bool WriteAll(int fd, const char* p, std::size_t left) {
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A rename is only durable once the folder's own entry list reaches the disk.
void SyncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which means the current folder. Failures here are
    // not reported, since the file already stands under its final name.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool StoredFile::WriteAtomically(const std::filesystem::path& path, const std::string& text) {
    // Staying in the same folder keeps the rename within one file system, where it replaces the
    // target in one step. A leftover from an interrupted write is truncated by the open.
    std::filesystem::path temp = path;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Cannot write " + path.string() + ": " + ErrnoText() + "; the previous file is kept");
        return false;
    }
    // The sync must precede the rename, or a power cut could leave the final name on incomplete
    // data.
    bool ok = WriteAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    std::string why = ok ? std::string() : ErrnoText();
    // Closing can report a late write error; the first failure's reason is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = ErrnoText();
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = ErrnoText();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log::Error("Cannot write " + path.string() + ": " + why + "; the previous file is kept");
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

std::optional<std::string> StoredFile::Read(const std::filesystem::path& path, std::string* error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = ErrnoText();
        return std::nullopt;
    }
    std::string text;
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = ErrnoText();
            ::close(fd);
            return std::nullopt;
        }
        // End of file; an empty file thus yields an empty string, not nullopt.
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

std::filesystem::path StoredFile::KeepAside(const std::filesystem::path& path) {
    const std::filesystem::path target = AsideName(path);
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
        Log::Error("Cannot move " + path.string() + " aside: " + ec.message());
        return {};
    }
    SyncFolder(path.parent_path());
    return target;
}

bool StoredFile::CopyDurably(const std::filesystem::path& from, const std::filesystem::path& to,
                             std::string* error) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        if (error) *error = ErrnoText();
        return false;
    }
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        if (error) *error = ErrnoText();
        ::close(in);
        return false;
    }
    bool ok = true;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Zero is the end of the source, a negative count a read error whose errno is picked
            // up below.
            ok = n == 0;
            break;
        }
        if (!WriteAll(out, buf, static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
    }
    ok = ok && ::fsync(out) == 0;
    std::string why = ok ? std::string() : ErrnoText();
    if (::close(out) != 0 && ok) {
        ok = false;
        why = ErrnoText();
    }
    ::close(in);
    if (!ok) {
        // Half a copy would pass for a whole one later.
        ::unlink(to.c_str());
        if (error) *error = why;
        return false;
    }
    SyncFolder(to.parent_path());
    return true;
}

std::string StoredFile::AsideName(const std::string& name,
                                  const std::function<bool(const std::string&)>& taken) {
    const std::string base = name + DamagedSuffix();
    std::string candidate = base;
    // With the base name and "-2" both taken, the result ends in "-3".
    for (int n = 2; taken(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

std::filesystem::path StoredFile::AsideName(const std::filesystem::path& path) {
    return AsideName(path.string(), [](const std::string& candidate) {
        std::error_code ec;
        // The link itself is tested, so a dangling symlink also counts as taken.
        return std::filesystem::exists(std::filesystem::symlink_status(candidate, ec));
    });
}

std::string StoredFile::DamagedSuffix() {
    // The world's wall clock names backups, so a headless run names them the same every time.
    std::string stamp = FormatUtc(WallClock::UtcNow());  // "2027-01-01T10:00:00Z"
    // Dropping the separators but keeping the T turns the stamp above into "20270101T100000".
    std::string compact;
    for (char c : stamp)
        if (c != '-' && c != ':' && c != 'Z') compact += c;
    return ".damaged-" + compact;
}

}  // namespace snip
