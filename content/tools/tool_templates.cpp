#include "content/tools/tool_templates.h"

#include <string>

#include "engine/core/game_object.h"
#include "grooming/tool.h"

namespace snipwell::content {

snip::Prefab ToolTemplate(ToolType kind, TaskType task) {
    if (kind == ToolType::None) return {};
    const std::string name = "Tool" + std::to_string(static_cast<int>(kind));
    return snip::Prefab{name, [kind, task, name](snip::World& w, snip::Transform* parent) {
                            snip::GameObject* root = w.CreateGameObject(name, parent);
                            auto* tool = root->AddComponent<Tool>();
                            tool->toolType = kind;
                            tool->taskType = task;
                            return root;
                        }};
}

}  // namespace snipwell::content
