#pragma once
// Where the designer's data folder is. Looked for in this order:
//   1. the folder the player chose: the runner's --content-dir, else $SNIPWELL_CONTENT_DIR
//      (only there: a chosen folder that does not exist is an error, never a silent fallback);
//   2. the installed game's data beside the executable (share/snipwell from bin/);
//   3. the source tree's content/ folder, for developer builds run from the build tree.
// A found folder of 2 or 3 must hold sdk/settings.json, so a stray empty folder is passed over.

#include <filesystem>
#include <string>
#include <vector>

namespace snipwell::content {

/// The places to look in, filled from the process by ContentPlacesOfProcess (tests fill their own).
struct ContentPlaces {
    std::filesystem::path chosen;          // --content-dir; empty when not given
    std::string environment;               // $SNIPWELL_CONTENT_DIR; empty when unset
    std::filesystem::path executable;      // this program's file; empty when unknown
    std::filesystem::path fromExecutable;  // the installed data relative to the executable's folder
    std::filesystem::path sourceTree;      // content/ of the source tree the build came from
};

/// The outcome of a search: `root` is absolute, or empty with `error` saying where it looked.
struct ContentSearch {
    std::filesystem::path root;
    std::string error;
};

/// The places of this process: `chosen` (the --content-dir flag), the environment, /proc/self/exe
/// and the install layout and source tree baked in at build time.
ContentPlaces ContentPlacesOfProcess(const std::filesystem::path& chosen = {});

/// Searches `places` in the order above; touches only the file system, never the process state.
ContentSearch FindContentRoot(const ContentPlaces& places);

/// Fixes the folder ContentRoot returns for the rest of the process (the runner, after a search);
/// empty goes back to searching on each call.
void SetContentRoot(const std::filesystem::path& root);

/// The designer's data folder: the one set by SetContentRoot, else the search of this process
/// without a flag (empty when nothing was found, so every read then fails naming its file).
std::filesystem::path ContentRoot();

}  // namespace snipwell::content
