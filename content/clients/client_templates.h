#pragma once
// The client templates (the game's levels) built from content/data/clients.json: a person made of
// the procedural meshes with the Client component's designer values. The file order is the
// client numbering the level sequence refers to (1-based).

#include <filesystem>
#include <vector>

#include "engine/scene/prefab.h"

namespace snipwell::content {

/// Reads the file and returns one prefab per client; throws ContentError naming file and field.
std::vector<snip::Prefab> ReadClientTemplates(const std::filesystem::path& file, const std::string& displayName);

}  // namespace snipwell::content
