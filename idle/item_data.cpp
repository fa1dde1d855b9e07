/*
 * Loads, repairs and raises the price record of one station kind, kept in the store under
 * SAVE_KEY.
 */
#include "idle/item_data.h"

#include "engine/core/log.h"
#include "game/data_asset.h"
#include "idle/idle_game_data.h"

namespace snipwell {

void ItemData::LoadData() {
    MyData = LoadRecord(SAVE_KEY, DefaultData);
    if (!IsUsableAmount(MyData.CurrentUnlockCost)) {
        // A negative price would pay the player for every purchase.
        snip::Log::Warning("The station record under \"" + SAVE_KEY +
                           "\" holds an unusable price; the default is used");
        // The repair stays in memory until the next SaveData.
        MyData.CurrentUnlockCost = DefaultData.CurrentUnlockCost;
    }
}

void ItemData::SaveData() const {
    SaveRecord(SAVE_KEY, MyData);
}

void ItemData::UpdateCost() {
    // Rises compound: at 10 percent, 100 becomes 110 and then 121.
    MyData.CurrentUnlockCost = RaisedByPercent(MyData.CurrentUnlockCost, IncreaseRatio);
    SaveData();
}

}  // namespace snipwell
