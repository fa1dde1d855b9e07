#pragma once
// The nine tool templates: trimmer, hair spray, scissors, shampoo, water, razor, wax, plucker and
// pimple tool. Each is a prefab whose root carries the Tool of its kind.

#include <string>

#include "content/meshes/tools.h"
#include "engine/scene/prefab.h"
#include "game/enums.h"

namespace snipwell::content {

/// The template of `kind` serving `task`; ToolType::None gives an empty prefab.
snip::Prefab ToolTemplate(ToolType kind, TaskType task);

/// How many visual variants the template named `toolName` shows from ("Trimmer": 4), the cards
/// its tool set must have; 0 for a name that is no tool's. Its selection key is the name + "_item".
int ToolVariantCount(const std::string& toolName);

/// The model of variant `variant` of the tool named `toolName`, as its template shows it (for the
/// tools screen's pictures); an empty model for a name that is no tool's.
ToolModel BuildToolModel(const std::string& toolName, int variant);

}  // namespace snipwell::content
