#pragma once
// The training centre's designer values, read from content/data/training.json: the economy
// (IdleGameData: the upgrade ratios and the new game's record) and the seven station kinds
// (ItemData, in item-index order). Every value a station divides by or multiplies with is checked
// here, so a bad file stops the start naming the file and the field.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "idle/idle_game_data.h"
#include "idle/item_data.h"

namespace snipwell::content {

/// The number of station kinds the file must hold (the stations know seven).
inline constexpr int kTrainingKinds = 7;

struct TrainingDesign {
    IdleGameData economy;
    std::vector<ItemData> items;
};

/// Reads and checks the file; throws ContentError naming file and field. Sprite pictures are
/// named relative to `contentRoot` and must exist there; `reservedKeys` are store keys of other
/// records, which no record of the file may take.
TrainingDesign ReadTrainingDataFile(const std::filesystem::path& file, const std::string& displayName,
                                    const std::filesystem::path& contentRoot,
                                    const std::vector<std::string>& reservedKeys = {});

/// Defines the build's IdleGameData and the station kinds in DataAssets from the file, and
/// registers the kinds' pictures.
void DefineTrainingData(const std::filesystem::path& file, const std::filesystem::path& contentRoot,
                        const std::vector<std::string>& reservedKeys);

/// The name station kind `index` is defined under in DataAssets.
std::string TrainingItemAssetName(int index);
/// The build's station kinds in item-index order (made on first use).
std::vector<std::shared_ptr<ItemData>> TrainingItems();

}  // namespace snipwell::content
