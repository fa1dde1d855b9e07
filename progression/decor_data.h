#pragma once
// One decoration's data asset (the sofa, the barber chair, the mirror, ...): its name, the price of
// each step to the next level model, and its saved level, the index of the level model the salon
// shows. The record follows the scheme of every data asset (game/data_asset.h): {"Level":2} under
// SAVE_KEY, a copy of DefaultData for a new player.
//
// The prices come with the content and the home screen may replace them at its creation with the
// remote "Decor_Items_Cost". A negative price is a step unlocked by a rewarded video instead of
// money. The game manager shows the new barber chair once the chair's Level is above 0.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/json_fields.h"

namespace snipwell {

/// The saved record of one decoration.
struct SaveDecorData {
    /// Index of the level model shown; only grows, by one per purchase.
    int32_t Level = 0;

    SaveDecorData() = default;
    SaveDecorData(const SaveDecorData& other) = default;
    SaveDecorData& operator=(const SaveDecorData& other) = default;

    SNIP_JSON_FIELDS(SaveDecorData, Level)
};

class DecorData {
  public:
    /// Shown name and analytics value; "Sofa" is the one the first-time hint asks for.
    std::string decorName;
    /// Entry L is the price of going from level L to level L + 1; below 0 that step needs a
    /// rewarded video. Designer data, overwritten by the remote "Decor_Items_Cost".
    std::vector<int32_t> BuyCost;
    /// Run-time flag, not saved: the next step can be bought with money now (the home screen's
    /// pointing hand).
    bool IsUpdateAvailable = false;
    /// The live record.
    SaveDecorData MyData;
    /// What a new player starts with; designer data.
    SaveDecorData DefaultData;
    /// The record's key in the preference store; distinct from every other key.
    std::string SAVE_KEY;

    /// Replaces MyData from the store (a copy of DefaultData for a new player). A stored Level
    /// below 0 reads as 0, with a warning; the upper end depends on the models and is the
    /// decoration's to clamp.
    void LoadData();
    /// Writes MyData under SAVE_KEY at once.
    void SaveData() const;

    /// The price of the step from `level` to the next, or none when BuyCost has no entry for it.
    std::optional<int32_t> PriceAt(int32_t level) const;
};

}  // namespace snipwell
