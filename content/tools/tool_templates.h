#pragma once
// The nine tool templates: trimmer, hair spray, scissors, shampoo, water, razor, wax, plucker and
// pimple tool. Each is a prefab whose root carries the Tool of its kind.

#include "engine/scene/prefab.h"
#include "game/enums.h"

namespace snipwell::content {

/// The template of `kind` serving `task`; ToolType::None gives an empty prefab.
snip::Prefab ToolTemplate(ToolType kind, TaskType task);

}  // namespace snipwell::content
