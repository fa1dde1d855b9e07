#pragma once
// Links the game opens go to a new browser tab.

namespace snipwell::web {

/// Makes a new tab the launcher of the engine's URL opener.
void UseBrowserTabsForLinks();

}  // namespace snipwell::web
