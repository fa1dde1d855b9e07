/*
 * Fills in the game data asset when none was assigned, then loads the saved record.
 */
#include "game/record_loader.h"

#include "game/data_assets.h"

namespace snipwell {

RecordLoader::~RecordLoader() = default;

void RecordLoader::Awake() {
    if (!Data) Data = DataAssets::Get<GameData>(GameData::kAssetName);
    Data->LoadData();
}

}  // namespace snipwell
