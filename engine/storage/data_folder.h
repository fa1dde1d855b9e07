#pragma once
// The app's persistent data folder: where the preference store, the file store, the log and the
// services' records live. Resolved once per override change, in this order: the runner's
// --data-dir (SetOverride), $SNIPWELL_DATA_DIR, $XDG_DATA_HOME/snipwell, ~/.local/share/snipwell.

#include <cstdint>
#include <filesystem>
#include <string>

namespace snip {

class DataFolder {
public:
    /// The folder, created on first use; falls back to ./snipwell-data when no home is known.
    static std::filesystem::path Path();
    /// Joins the folder with a file name by the platform's path rule.
    static std::filesystem::path File(const std::string& name);
    /// Uses `path` from now on (empty: back to the environment rule). Tests and --data-dir use it.
    static void SetOverride(const std::filesystem::path& path);
    /// Counts SetOverride calls; whoever caches a path inside the folder recomputes it when this moves.
    static uint64_t Generation();
};

}  // namespace snip
