#pragma once
// The one way every data asset keeps its live record in the preference store: one compact JSON
// text under the asset's SAVE_KEY, read when the asset's owner asks (LoadData) and written whole,
// at once, when a change is complete (SaveData).
//
// Loading: no text, or an empty one, means a new player and the record starts as a copy of the
// designer's defaults (a copy, so play never changes the defaults). Otherwise the text is read by
// the JSON utility: missing members stay zero, false or empty, unknown ones are ignored.
// Damage: a text that is not a JSON object, or holds members of the wrong kind, is first copied
// aside under "<key>.damaged-<time>" with a warning. An unreadable text is then replaced by the
// designer's defaults, so it is kept aside once and not again at every load.

#include <concepts>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/storage/json_fields.h"
#include "engine/storage/json_utility.h"
#include "engine/storage/player_prefs.h"

namespace snipwell {

namespace data_asset_detail {
/// Logs that a data asset has no key, so its record stays in memory only.
void ReportMissingKey(const char* action);
/// Copies the damaged text under `key` aside and logs why; false when nothing could be kept.
bool KeepAside(const std::string& key, const std::string& why);
/// The stored text under `key` ("" when absent).
std::string ReadText(const std::string& key);
void WriteText(const std::string& key, const std::string& text);
}  // namespace data_asset_detail

/// The record stored under `saveKey`, or `fresh()` for a new player or damaged text (see above).
template <snip::JsonRecord TRecord, typename MakeFresh>
requires std::is_invocable_r_v<TRecord, MakeFresh&> TRecord LoadRecord(const std::string& saveKey,
                                                                       MakeFresh&& fresh) {
    if (saveKey.empty()) {
        data_asset_detail::ReportMissingKey("loaded");
        return fresh();
    }
    const std::string text = data_asset_detail::ReadText(saveKey);
    if (text.empty()) return fresh();

    snip::Json json;
    std::string error;
    if (!snip::json_detail::ParseObject(text, json, error)) {
        TRecord record = fresh();
        // Only once the old text is safe elsewhere may the defaults take its place.
        if (data_asset_detail::KeepAside(saveKey, "not readable: " + error))
            data_asset_detail::WriteText(saveKey, snip::JsonUtility::ToJson(record));
        return record;
    }
    snip::JsonReader reader(snip::JsonReadRule::Overwrite, "JsonUtility");
    TRecord record = snip::JsonCodec::Fresh<TRecord>(reader);
    snip::JsonCodec::ReadFields(json, record, reader);
    // Members of the wrong kind were left at zero; the text still holds what they were, so keep
    // a copy before the next save replaces it.
    if (reader.Warnings() > 0)
        data_asset_detail::KeepAside(saveKey,
                                     std::to_string(reader.Warnings()) + " member(s) of the wrong kind");
    return record;
}

/// The record under `saveKey`, starting as a copy of `defaults` when there is none.
template <snip::JsonRecord TRecord>
TRecord LoadRecord(const std::string& saveKey, const TRecord& defaults) {
    return LoadRecord<TRecord>(saveKey, [&defaults] { return TRecord(defaults); });
}

/// Writes `record`'s compact text under `saveKey`, replacing what was there; committed on return.
template <snip::JsonRecord TRecord>
void SaveRecord(const std::string& saveKey, const TRecord& record) {
    if (saveKey.empty()) {
        data_asset_detail::ReportMissingKey("saved");
        return;
    }
    data_asset_detail::WriteText(saveKey, snip::JsonUtility::ToJson(record));
}

/// The three members every feature data asset has, for assets whose defaults are `DefaultData`
/// (ApronData and SalonRatingData name theirs `DefualtData` and call LoadRecord themselves).
template <snip::JsonRecord TRecord>
struct DataAsset {
    /// The record's key in the preference store; distinct from every other key.
    std::string SAVE_KEY;
    /// What a new player starts with; designer data, never changed by play.
    TRecord DefaultData;
    /// The live record.
    TRecord MyData;

    /// Replaces MyData from the store.
    void LoadData() { MyData = LoadRecord(SAVE_KEY, DefaultData); }
    /// Writes MyData under SAVE_KEY.
    void SaveData() const { SaveRecord(SAVE_KEY, MyData); }
};

}  // namespace snipwell
