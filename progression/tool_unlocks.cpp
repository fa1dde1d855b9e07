/*
 * Connects the world's IToolUnlocks service to two screens of the scene: it registers itself on
 * Awake and forwards each request to a screen through a handle. An empty handle leads to a warning
 * and nothing opens.
 */
#include "progression/tool_unlocks.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "progression/tool_data.h"
#include "progression/tool_unlock_screen.h"
#include "progression/tools_screen.h"

namespace snipwell {

void ToolUnlocks::Awake() {
    gameObject()->world()->Services().Set<IToolUnlocks>(this);
}

void ToolUnlocks::OnDestroy() {
    // The world can be null by now, so it is tested before the service is removed.
    if (snip::World* w = gameObject()->world()) w->Services().Remove<IToolUnlocks>(this);
}

void ToolUnlocks::ShowToolUnlockScreen(const std::shared_ptr<IUnlockableTool>& tool) {
    // The cast gives null for a null `tool` as well as for another kind of IUnlockableTool, so
    // both end in the warning.
    auto data = std::dynamic_pointer_cast<ToolData>(tool);
    if (!data) {
        snip::Log::Warning("ToolUnlocks: the meter's tool is not a tool variant; no offer opens");
        return;
    }
    if (ToolUnlockScreen* offer = toolUnlockScreen.Get())
        offer->ShowScreen(std::move(data));
    else
        snip::Log::Warning("ToolUnlocks: the scene has no tool unlock screen; no offer opens");
}

void ToolUnlocks::ShowToolsScreen() {
    if (ToolsScreen* tools = toolsScreen.Get())
        tools->ShowToolsScreen();
    else
        snip::Log::Warning("ToolUnlocks: the scene has no tools screen");
}

}  // namespace snipwell
