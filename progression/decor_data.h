#pragma once
// One decoration's data asset (the barber chair, the sofa, ...): its name and its saved level, the
// index of the level model the salon shows. The record follows the scheme of every data asset
// (game/data_asset.h): {"Level":2} under SAVE_KEY, a copy of DefaultData for a new player.
//
// So far this holds what the chair and the home screen need: the game manager shows the new chair
// once the chair's Level is above 0, and the home screen writes the remote prices into BuyCost.
// The update flag and the shop behaviour come with the decoration issue.

#include <cstdint>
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
    /// The live record.
    SaveDecorData MyData;
    /// What a new player starts with; designer data.
    SaveDecorData DefaultData;
    /// The record's key in the preference store; distinct from every other key.
    std::string SAVE_KEY;

    /// Replaces MyData from the store (a copy of DefaultData for a new player).
    void LoadData();
    /// Writes MyData under SAVE_KEY at once.
    void SaveData() const;
};

}  // namespace snipwell
