#pragma once
// The saves' durability in a page: emscripten keeps files in memory, and only a sync copies the
// IndexedDB-backed folder to the browser's store. SQLite syncs a file at each commit it makes
// durable, so SQLite's default file system is wrapped: a sync of a file under the folder starts a
// copy to IndexedDB (one at a time; a sync while one runs starts another when it ends), and a
// reload or a closed tab keeps every committed write.

#include <string>

namespace snipwell::web {

/// Wraps SQLite's default file system for files under `folder` (mounted on IndexedDB by the page).
/// Once; later calls do nothing.
void InstallPersistingFileSystem(const std::string& folder);

/// Syncs started so far (the page's tests wait for them to settle).
int PersistSyncsStarted();

}  // namespace snipwell::web
