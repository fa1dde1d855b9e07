/*
 * Loads and saves a tool variant's whole lock record under its SAVE_KEY.
 */
#include "progression/tool_data.h"

#include "game/data_asset.h"

namespace snipwell {

void ToolData::LoadData() {
    MyData = LoadRecord(SAVE_KEY, DefaultData);
}

void ToolData::SaveData() const {
    SaveRecord(SAVE_KEY, MyData);
}

}  // namespace snipwell
