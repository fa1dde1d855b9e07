// snipwell in a web page: the run's flags come from the page's address (app/web/page/snipwell.js
// turns its parameters into arguments), the game's data from the packaged /content, and the
// saves from /persist, the IndexedDB folder the page mounted and loaded before main.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/play.h"
#include "app/runner_options.h"
#include "app/web/persist_vfs.h"
#include "app/web/web_links.h"
#include "app/web/web_player.h"
#include "content/content_reader.h"
#include "engine/core/allocator.h"

namespace {

// --speed N is the page's own flag (browser frames fast-forwarded N game frames each); the rest
// are the runner's.
bool TakePageOptions(std::vector<std::string>& args, snipwell::web::PageOptions& page) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--speed") continue;
        char* end = nullptr;
        const long n = i + 1 < args.size() ? std::strtol(args[i + 1].c_str(), &end, 10) : 0;
        if (!end || *end != '\0' || n < 1 || n > 1000) {
            std::fprintf(stderr, "snipwell: --speed wants a whole number of frames from 1 to 1000\n");
            return false;
        }
        page.speed = static_cast<int>(n);
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        --i;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    snip::TuneAllocator();
    std::vector<std::string> args(argv, argv + argc);
    snipwell::web::PageOptions page;
    if (!TakePageOptions(args, page)) return 2;
    args.insert(args.begin() + 1, {"--data-dir", "/persist", "--content-dir", "/content"});
    std::vector<const char*> pointers;
    for (const std::string& a : args) pointers.push_back(a.c_str());
    snipwell::app::ParseResult parsed =
        snipwell::app::ParseRunnerOptions(static_cast<int>(pointers.size()), pointers.data());
    if (parsed.exitNow) {
        std::fprintf(parsed.status == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
        return parsed.status;
    }
    snipwell::app::RunnerOptions options = parsed.options;
    // Every committed write of the saves reaches IndexedDB.
    snipwell::web::InstallPersistingFileSystem("/persist");
    if (!snipwell::app::PrepareRun(options)) return 2;
    snipwell::web::UseBrowserTabsForLinks();
    try {
        snipwell::app::Play play = snipwell::app::MakePlay(options);
        return snipwell::web::RunWeb(options, page, play.hooks, play.finished);
    } catch (const snipwell::content::ContentError& e) {
        std::fprintf(stderr, "snipwell: %s\n", e.what());
        return 2;
    }
}
