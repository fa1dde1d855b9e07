#include "engine/services/service_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/json_text.h"
#include "engine/storage/stored_file.h"

namespace snip {

JsonLinesFile::JsonLinesFile(std::string name) : fileName(std::move(name)) {}

JsonLinesFile::~JsonLinesFile() {
    Close();
}

bool JsonLinesFile::Append(const nlohmann::json& record) {
    // Invalid UTF-8 from outside (a message text, an address) is replaced rather than thrown on.
    return AppendLine(record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool JsonLinesFile::AppendLine(std::string line) {
    line += '\n';
    held.push_back(std::move(line));
    if (held.size() > kHeldLimit) {
        held.pop_front();
        ++dropped;
    }
    return WriteHeld();
}

// Held lines go out oldest first, each in one write at the end of the file. A write that fails part
// way is cut back off, so the file only ever holds whole lines and the next attempt starts clean.
bool JsonLinesFile::WriteHeld() {
    if (fd < 0) {
        path = DataFolder::File(fileName);
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) {
            NoteFailure(std::strerror(errno));
            return false;
        }
    }
    const std::size_t earlier = held.size() - 1;
    while (!held.empty()) {
        const std::string text = tornTail ? "\n" + held.front() : held.front();
        struct stat st {};
        const bool sized = ::fstat(fd, &st) == 0;
        std::size_t written = 0;
        int error = 0;
        while (written < text.size()) {
            ssize_t n = ::write(fd, text.data() + written, text.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error = n < 0 ? errno : EIO;
                break;
            }
            written += static_cast<std::size_t>(n);
        }
        if (written < text.size()) {
            // A piece of a line left in the file would run into the next line written; where it
            // cannot be cut off, the next line starts on a line of its own.
            if (written > 0) tornTail = !sized || ::ftruncate(fd, st.st_size) != 0;
            NoteFailure(std::strerror(error));
            return false;
        }
        tornTail = false;
        held.pop_front();
    }
    if (failing) {
        failing = false;
        Log::Info(path.filename().string() + ": " + std::to_string(earlier) +
                  " held-back line(s) have now been written");
    }
    if (dropped > 0) {
        Log::Warning(path.filename().string() + ": " + std::to_string(dropped) +
                     " line(s) could not be held back any longer and are lost");
        dropped = 0;
    }
    return true;
}

void JsonLinesFile::NoteFailure(const std::string& why) {
    // One line per run of failures: some records are written every frame.
    if (failing) return;
    failing = true;
    Log::Warning("Cannot append to " + path.string() + " (" + why +
                 "); its lines are held in memory and written when it takes writes again");
}

void JsonLinesFile::Close() {
    if (!held.empty() || dropped > 0)
        Log::Warning((path.empty() ? fileName : path.string()) + ": " +
                     std::to_string(held.size() + dropped) + " line(s) could not be written and are lost");
    held.clear();
    dropped = 0;
    failing = false;
    tornTail = false;
    if (fd >= 0) ::close(fd);
    fd = -1;
    path.clear();
}

bool WriteJsonStateFile(const std::string& fileName, const nlohmann::json& state) {
    return StoredFile::WriteAtomically(
        DataFolder::File(fileName),
        state.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n');
}

nlohmann::json ReadJsonStateFile(const std::string& fileName) {
    const std::filesystem::path source = DataFolder::File(fileName);
    std::ifstream in(source, std::ios::binary);
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    nlohmann::json state;
    JsonTextError why;
    if (ParseJsonText(text.str(), state, &why)) return state;
    KeepStateFileAside(fileName, "it does not parse: " + why.brief);
    return nullptr;
}

void KeepStateFileAside(const std::string& fileName, const std::string& why) {
    const std::filesystem::path aside = StoredFile::KeepAside(DataFolder::File(fileName));
    if (aside.empty()) {
        Log::Warning(fileName + " cannot be used (" + why + ") and could not be kept aside; starting empty");
        return;
    }
    Log::Warning(fileName + " cannot be used (" + why + "); kept aside as " + aside.filename().string() +
                 ", starting empty");
}

}  // namespace snip
