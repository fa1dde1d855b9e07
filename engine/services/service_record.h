#pragma once
// How the stand-ins leave their records in the data folder for people to read: JSON lines appended
// one event at a time, or one JSON state file replaced whole. Both are best effort: a folder that
// cannot be written gives one warning per file and the game goes on (the in-memory records stay).

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

namespace snip {

/// Appends one compact JSON object per line to a file of the data folder, flushed per line.
/// Opens the file on the first append, so a test that moves the data folder first writes there.
class JsonLinesFile {
  public:
    /// `fileName` is joined with the data folder when the first line is written.
    explicit JsonLinesFile(std::string fileName);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    /// Writes `record` as one line; false when the file cannot be written.
    bool Append(const nlohmann::json& record);
    /// Closes the file; the next Append opens it again (in the data folder of that moment).
    void Close();
    /// The file's path once opened, else empty.
    const std::filesystem::path& Path() const { return path; }

  private:
    std::string fileName;
    std::filesystem::path path;
    std::FILE* file = nullptr;
    bool warned = false;
};

/// Replaces `fileName` in the data folder with `state` (two-space indented) through a temporary
/// file and a rename, so a reader never sees half a file. False (with a warning) on failure.
bool WriteJsonStateFile(const std::string& fileName, const nlohmann::json& state);

/// Reads a JSON state file of the data folder; a missing file gives null, a damaged one is moved
/// aside as `<name>.damaged` with a warning and also gives null.
nlohmann::json ReadJsonStateFile(const std::string& fileName);

}  // namespace snip
