/*
 * Holds the load steps shared by all record types: building the file name, reading the text and
 * moving an unusable file aside. SavingSystem parses between the last two, so only text that was
 * read but holds no record is moved.
 */
#include "engine/storage/saving_system.h"

#include <system_error>

namespace snip::saving_detail {

std::string FileNameOf(std::string_view typeName) {
    std::string out;
    for (std::size_t i = 0; i < typeName.size(); ++i) {
        // In "A::B" the match at index 1 adds one dot and skips the second colon; a single colon
        // is copied.
        if (typeName.compare(i, 2, "::") == 0) {
            out += '.';
            ++i;
        } else {
            out += typeName[i];
        }
    }
    return out;
}

std::optional<std::string> ReadForLoad(const std::filesystem::path& path) {
    std::error_code ec;
    // A failed check also returns false here, so it is treated as no file.
    if (!std::filesystem::exists(path, ec)) {
        Log::Info("No save data to load");
        return std::nullopt;
    }
    std::string why;
    std::optional<std::string> text = StoredFile::Read(path, &why);
    if (!text) {
        // Unreadable for now (permissions, a folder in the way) is not damage: leave it be.
        Log::Error("Cannot read " + path.string() + ": " + why + "; starting from a new record");
        return std::nullopt;
    }
    Log::Info("Loaded: " + *text);
    return text;
}

void KeepAsideUnreadable(const std::filesystem::path& path, const std::string& why) {
    std::filesystem::path aside = StoredFile::KeepAside(path);
    if (aside.empty()) {
        Log::Warning(path.filename().string() + " holds no record (" + why +
                     ") and could not be moved aside; starting from a new record");
        return;
    }
    Log::Warning(path.filename().string() + " holds no record (" + why + "); kept aside as " +
                 aside.filename().string() + ", starting from a new record");
}

}  // namespace snip::saving_detail
