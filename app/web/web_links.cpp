// Links the game opens (the privacy policy, a store page) open in a new tab of the browser;
// there is no program to start in a page.
#include <emscripten/emscripten.h>
#include <spawn.h>

#include <cerrno>

#include "engine/services/url_opener.h"

EM_JS(int, snip_open_tab, (const char* url), {
    var w = window.open(UTF8ToString(url), '_blank', 'noopener');
    return w === null ? 0 : 1;
});

// The desktop's opener starts xdg-open; a page has no processes, so the call fails (and is
// never made once the tab opener below is the launcher).
extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
    return ENOSYS;
}

namespace snipwell::web {

void UseBrowserTabsForLinks() {
    // window.open with noopener answers null even when the tab opened, so the request counts as
    // launched once the browser was asked.
    snip::UrlOpener::SetLauncher([](const std::string& url) {
        snip_open_tab(url.c_str());
        return true;
    });
}

}  // namespace snipwell::web
