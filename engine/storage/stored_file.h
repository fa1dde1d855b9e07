#pragma once
// Whole-file reads and writes for the data folder, made so that a crash or power cut leaves either
// the old file or the new one, never a mix, and damaged files set aside instead of overwritten.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace snip {

class StoredFile {
public:
    /// Replaces `path` with `text`: a temporary file in the same folder is written, flushed and
    /// synced, then renamed over `path`, and the folder is synced. False (with an error line, and
    /// `path` untouched) when any step fails.
    static bool WriteAtomically(const std::filesystem::path& path, const std::string& text);
    /// The whole content of `path`; nullopt when it cannot be read (`error` says why).
    static std::optional<std::string> Read(const std::filesystem::path& path, std::string* error = nullptr);
    /// Renames `path` to AsideName(path) and returns the new path; empty (with an error line) when
    /// the rename failed.
    static std::filesystem::path KeepAside(const std::filesystem::path& path);
    /// Copies `from` to `to` (replacing it) and syncs the copy and its folder; false (with `error`
    /// saying why, and no partial `to` left) when any step fails.
    static bool CopyDurably(const std::filesystem::path& from, const std::filesystem::path& to,
                            std::string* error = nullptr);
    /// The name a damaged `name` (a file path or a preference key) is kept under: "<name>" +
    /// DamagedSuffix(), with "-2", "-3", ... appended while `taken` says that name is in use. Every
    /// backup of the data folder is named by this, so no backup replaces another.
    static std::string AsideName(const std::string& name,
                                 const std::function<bool(const std::string&)>& taken);
    /// AsideName for a file: taken when a file of that name exists.
    static std::filesystem::path AsideName(const std::filesystem::path& path);
    /// ".damaged-" and the current UTC time as YYYYMMDDTHHMMSS, e.g. ".damaged-20261222T231500".
    static std::string DamagedSuffix();
};

}  // namespace snip
