#pragma once
// How the stand-ins leave their records in the data folder for people to read: JSON lines appended
// one event at a time, or one JSON state file replaced whole. Both are best effort: a folder or a
// disk that cannot take a write gives a warning and the game goes on (the in-memory records stay),
// and neither ever leaves half a line or half a file behind.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>

namespace snip {

/// Appends one compact JSON object per line to a file of the data folder, each line written whole
/// as it comes. Opens the file on the first append, so a test that moves the data folder first
/// writes there. A line that cannot be written (no access, a full disk) is held in memory, up to
/// kHeldLimit of them, and written before the next line once the file takes writes again; a
/// warning names the file once per run of failures.
class JsonLinesFile {
  public:
    /// Lines held back at most; beyond it the oldest are dropped (and counted in a warning).
    static constexpr std::size_t kHeldLimit = 4096;

    /// `fileName` is joined with the data folder when the first line is written.
    explicit JsonLinesFile(std::string fileName);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    /// Writes `record` as one line; false when it could not be written now and is held back.
    bool Append(const nlohmann::json& record);
    /// Writes `line` (one line of text, without its newline) the same way.
    bool AppendLine(std::string line);
    /// Closes the file (lines still held back are lost, with a warning); the next Append opens it
    /// again, in the data folder of that moment.
    void Close();
    /// The file's path once opened, else empty.
    const std::filesystem::path& Path() const { return path; }
    /// Lines waiting to be written.
    std::size_t Held() const { return held.size(); }

  private:
    bool WriteHeld();
    void NoteFailure(const std::string& why);

    std::string fileName;
    std::filesystem::path path;
    int fd = -1;
    std::deque<std::string> held;
    std::size_t dropped = 0;
    bool failing = false;
    bool tornTail = false;
};

/// Replaces `fileName` in the data folder with `state` (two-space indented) through a temporary
/// file, synced and renamed, so a reader never sees half a file. False (with an error line, the
/// previous file kept and no temporary file left) on failure.
bool WriteJsonStateFile(const std::string& fileName, const nlohmann::json& state);

/// Reads a JSON state file of the data folder; a missing file gives null, one that does not parse
/// is kept aside (KeepStateFileAside) and also gives null.
nlohmann::json ReadJsonStateFile(const std::string& fileName);

/// Renames a state file the caller cannot use to "<name>.damaged-<UTC time>" (see
/// StoredFile::KeepAside) with a warning giving `why` and the backup's name.
void KeepStateFileAside(const std::string& fileName, const std::string& why);

}  // namespace snip
