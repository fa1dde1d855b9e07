#pragma once
// The salon's aprons: the look of each (a material for the client's cape, a picture for the unlock
// screen) and the saved record of which are unlocked and which one clients wear. An apron is won
// by video on the unlock screen, which makes it the worn one at once.
//
// The saved list is fitted to the aprons the content has whenever it is loaded: entries missing
// from an older, shorter list are taken from the designer's defaults, entries beyond the content's
// aprons are kept but never used, and currentApron is held within the aprons. So a game that
// gains aprons in an update keeps its unlocks and offers the new ones.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/json_fields.h"
#include "engine/ui/sprite.h"

namespace snip {
class Material;
}  // namespace snip

namespace snipwell {

/// The saved aprons.
struct SaveApronData {
    /// Index of the apron that clients wear.
    int32_t currentApron = 0;
    /// One entry per apron, true when unlocked.
    std::vector<bool> ApronUnlock;

    SaveApronData() = default;
    SaveApronData(const SaveApronData& other) = default;
    SaveApronData& operator=(const SaveApronData& other) = default;

    SNIP_JSON_FIELDS(SaveApronData, currentApron, ApronUnlock)
};

class ApronData {
  public:
    /// The build's asset in DataAssets.
    static constexpr const char* kAssetName = "ApronData";

    /// Each apron's material, applied to the client's cape.
    std::vector<std::shared_ptr<snip::Material>> materials;
    /// Each apron's picture on the unlock screen.
    std::vector<snip::Sprite> apronSprites;
    /// The live record.
    SaveApronData MyData;
    /// The record of a new game: which aprons start unlocked and which one is worn.
    SaveApronData DefualtData;
    /// The record's key in the preference store.
    std::string SAVE_KEY = "ApronData";

    /// Replaces MyData from the store (a copy of DefualtData for a new game), fitted to the
    /// content's aprons (see above).
    void LoadData();
    /// Writes MyData under SAVE_KEY at once.
    void SaveData() const;

    /// How many aprons the content has (the materials).
    int32_t Count() const;
    /// True when apron `index` is one of the content's and unlocked.
    bool IsUnlocked(int32_t index) const;
    /// The material of the worn apron, or null when there is none.
    std::shared_ptr<snip::Material> CurrentMaterial() const;
    /// The picture of apron `index`, or none.
    snip::Sprite SpriteOf(int32_t index) const;

  private:
    /// Fits MyData to the content's aprons, with a warning for what it had to change.
    void FitToContent();
};

}  // namespace snipwell
