/*
 * Finds the folder that holds the game's data. ContentPlacesOfProcess gathers the possible places,
 * FindContentRoot picks one or explains the failure, and ContentRoot returns the folder set by
 * SetContentRoot or else runs that search itself. The set folder is a plain global without a lock,
 * so set it before other threads ask for it.
 */
#include "content/content_root.h"

#include <cstdlib>
#include <system_error>

namespace snipwell::content {
namespace {

namespace fs = std::filesystem;

// Empty means that no folder has been set.
fs::path gRoot;

// The file every content folder has; it is the first one the game reads.
bool LooksLikeContent(const fs::path& dir) {
    // The error_code overload turns an unreadable or absent folder into a plain false.
    std::error_code ec;
    return fs::is_regular_file(dir / "sdk" / "settings.json", ec);
}

// A folder the player named is used as it is, or refused: falling back to another folder would
// play with data they did not ask for.
ContentSearch Chosen(const fs::path& dir, const std::string& how) {
    std::error_code ec;
    fs::path absolute = fs::absolute(dir, ec);
    if (ec) absolute = dir;
    absolute = absolute.lexically_normal();
    if (fs::is_directory(absolute, ec)) return {absolute, ""};
    return {{}, how + " " + absolute.string() + ": no such folder"};
}

}  // namespace

ContentPlaces ContentPlacesOfProcess(const fs::path& chosen) {
    ContentPlaces p;
    p.chosen = chosen;
    // A variable that is set but empty counts as unset.
    if (const char* d = std::getenv("SNIPWELL_CONTENT_DIR"); d && *d) p.environment = d;
    std::error_code ec;
    p.executable = fs::read_symlink("/proc/self/exe", ec);
    // Without a known executable, the search leaves out the installed data.
    if (ec) p.executable.clear();
#ifdef SNIPWELL_CONTENT_FROM_BINDIR
    p.fromExecutable = SNIPWELL_CONTENT_FROM_BINDIR;
#endif
#ifdef SNIPWELL_SOURCE_CONTENT_DIR
    p.sourceTree = SNIPWELL_SOURCE_CONTENT_DIR;
#endif
    return p;
}

ContentSearch FindContentRoot(const ContentPlaces& places) {
    if (!places.chosen.empty()) return Chosen(places.chosen, "--content-dir");
    if (!places.environment.empty()) return Chosen(places.environment, "SNIPWELL_CONTENT_DIR");
    std::vector<fs::path> candidates;
    // For example, /opt/g/bin/run with ../share/snipwell starts from /opt/g/bin and normalises to
    // /opt/g/share/snipwell.
    if (!places.executable.empty() && !places.fromExecutable.empty())
        candidates.push_back((places.executable.parent_path() / places.fromExecutable).lexically_normal());
    if (!places.sourceTree.empty()) candidates.push_back(places.sourceTree.lexically_normal());
    std::string looked;
    for (const fs::path& dir : candidates) {
        if (LooksLikeContent(dir)) return {dir, ""};
        looked += (looked.empty() ? "" : ", ") + dir.string();
    }
    // Still empty only when there was no candidate, as each rejected one adds its path.
    if (looked.empty()) looked = "nowhere: the executable's folder is unknown";
    return {{},
            "the game's data is missing (looked for sdk/settings.json in " + looked +
                "); name its folder with --content-dir DIR or SNIPWELL_CONTENT_DIR"};
}

void SetContentRoot(const fs::path& root) {
    gRoot = root;
}

fs::path ContentRoot() {
    if (!gRoot.empty()) return gRoot;
    // Drops the error text and searches anew on each call.
    return FindContentRoot(ContentPlacesOfProcess()).root;
}

}  // namespace snipwell::content
