#pragma once
// Whole-file reads and writes for the data folder, made so that a crash or power cut leaves either
// the old file or the new one, never a mix, and damaged files set aside instead of overwritten.

#include <filesystem>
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
    /// Renames `path` to "<path><DamagedSuffix()>" (adding "-2", "-3", ... when that name is taken)
    /// and returns the new path; empty when the rename failed.
    static std::filesystem::path KeepAside(const std::filesystem::path& path);
    /// ".damaged-" and the current UTC time as YYYYMMDDTHHMMSS, e.g. ".damaged-20261222T231500".
    static std::string DamagedSuffix();
};

}  // namespace snip
