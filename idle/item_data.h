#pragma once
// One kind of training-centre station (a haircut chair, a shampoo basin, a massage table, ...):
// its picture and name in the selection list, what one client pays, its own service time and the
// price of placing it, which rises whenever any station is placed. The kinds form an ordered list
// and a kind's position in it is its item index. The record follows the data-asset rule
// (game/data_asset.h): {"CurrentUnlockCost":{"Value":0.15,"Exp":3}}.

#include <string>

#include "engine/storage/json_fields.h"
#include "engine/ui/sprite.h"
#include "idle/idle_currency.h"

namespace snipwell {

/// The saved record of one station kind.
struct SaveItemData {
    /// The present price of placing this kind.
    IdleCurrency CurrentUnlockCost;

    SaveItemData() = default;
    SaveItemData(const SaveItemData& other) = default;
    SaveItemData& operator=(const SaveItemData& other) = default;

    SNIP_JSON_FIELDS(SaveItemData, CurrentUnlockCost)
};

class ItemData {
  public:
    /// The picture in the selection list.
    snip::Sprite ItemSprite;
    /// Shown in the selection list and sent with the analytics events.
    std::string ItemName;
    /// Percent by which the unlock price rises whenever any item is placed.
    float IncreaseRatio = 0.0f;
    /// Base pay of one client, multiplied by the centre's Earning.
    IdleCurrency EarningPerClient;
    /// This kind's own service time in seconds (above 0), added to the centre's Speed.
    float completeTime = 1.0f;
    /// The live record.
    SaveItemData MyData;
    /// The record of a new game.
    SaveItemData DefaultData;
    /// The record's key in the preference store.
    std::string SAVE_KEY;

    /// Replaces MyData from the store (a copy of DefaultData for a new game; a stored price that
    /// is negative or not a number takes the default's, with a warning).
    void LoadData();
    /// Writes MyData under SAVE_KEY at once.
    void SaveData() const;
    /// The price rises by IncreaseRatio percent; saves.
    void UpdateCost();
};

}  // namespace snipwell
