#pragma once
// The designer's values of the game data asset, read from content/data/game_data.json; the
// client templates are added by the client builders.

#include <filesystem>
#include <vector>

#include "engine/scene/prefab.h"
#include "game/game_data.h"

namespace snipwell::content {

/// Reads the file into a GameData (without clients); throws ContentError naming file and field.
GameData ReadGameDataFile(const std::filesystem::path& file, const std::string& displayName);

/// Defines the build's GameData in DataAssets from the file and the given client templates.
void DefineGameData(const std::filesystem::path& file, std::vector<snip::Prefab> clients);

}  // namespace snipwell::content
