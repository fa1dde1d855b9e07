/*
 * Loads and saves one decoration's record under SAVE_KEY, which must be set before either call.
 */
#include "progression/decor_data.h"

#include "game/data_asset.h"

namespace snipwell {

void DecorData::LoadData() {
    MyData = LoadRecord(SAVE_KEY, DefaultData);
}

void DecorData::SaveData() const {
    SaveRecord(SAVE_KEY, MyData);
}

}  // namespace snipwell
