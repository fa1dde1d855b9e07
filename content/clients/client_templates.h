#pragma once
// The client templates (the game's levels) built from content/data/clients.json: a person made of
// the procedural meshes with the Client component's designer values. The file order is the
// client numbering the level sequence refers to (1-based).

#include <filesystem>
#include <string>
#include <vector>

#include "content/clients/client_build.h"
#include "content/content_reader.h"
#include "engine/scene/prefab.h"

namespace snipwell::content {

/// Reads the file and returns one prefab per client; throws ContentError naming file and field.
std::vector<snip::Prefab> ReadClientTemplates(const std::filesystem::path& file, const std::string& displayName);
/// The same from a file already parsed.
std::vector<snip::Prefab> ReadClientTemplates(const ContentFile& file);
/// The designer's records of the file's clients, checked as ReadClientTemplates checks them.
std::vector<ClientSpec> ReadClientSpecs(const ContentFile& file);

}  // namespace snipwell::content
