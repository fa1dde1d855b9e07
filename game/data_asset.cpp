/*
 * Does the store access and logging for the record templates in the header. LoadRecord fetches
 * text through ReadText and, when it is damaged, calls KeepAside before the text may be replaced.
 */
#include "game/data_asset.h"

#include "engine/core/log.h"

namespace snipwell::data_asset_detail {

void ReportMissingKey(const char* action) {
    // Two assets without a key would share one text and overwrite each other's records.
    snip::Log::Error(std::string("A data asset has an empty SAVE_KEY; its record is not ") + action +
                     " and lives in memory only");
}

// The result matters for unreadable text: LoadRecord writes the defaults over it only on true, so
// a failed copy leaves the original text in place.
bool KeepAside(const std::string& key, const std::string& why) {
    const std::string backup = snip::PlayerPrefs::KeepAside(key);
    if (backup.empty()) {
        snip::Log::Error("The saved record under \"" + key + "\" is damaged (" + why +
                         ") and could not be kept aside");
        return false;
    }
    snip::Log::Warning("The saved record under \"" + key + "\" is damaged (" + why + "); a copy is under \"" +
                       backup + "\"");
    return true;
}

// An absent key reads as "", the same as a stored empty text, and LoadRecord starts a new player
// for both.
std::string ReadText(const std::string& key) {
    return snip::PlayerPrefs::GetString(key, "");
}

void WriteText(const std::string& key, const std::string& text) {
    snip::PlayerPrefs::SetString(key, text);
}

}  // namespace snipwell::data_asset_detail
