/*
 * Registers a second SQLite file system that stands in front of the default one. Each file opened
 * through it owns a file of the base system, and calls pass straight through to that one. Two
 * calls do more: a successful sync or delete under the chosen folder is counted and asks the page
 * for a copy to IndexedDB. A connection takes its file system when it opens, so the install has to
 * run before the first database is opened.
 */
#include "app/web/persist_vfs.h"

#include <emscripten/emscripten.h>
#include <sqlite3.h>

#include <cstring>

#include "engine/core/log.h"

namespace snipwell::web {
namespace {

// The page's copy of the folder to IndexedDB; the state lives in JS so that the callback of one
// copy can start the next.
EM_JS(void, snip_persist_request, (), {
    var p = Module.snipwellPersist || (Module.snipwellPersist = { running: false, again: false, done: 0 });
    if (p.running) { p.again = true; return; }
    var start = function() {
        // Both flags are set before the copy begins, so a request arriving during it is told apart
        // from the ones this copy answers. Three syncs during one copy just set `again` three
        // times, and a single further copy follows.
        p.running = true;
        p.again = false;
        FS.syncfs(false, function(err) {
            if (err) console.warn('snipwell: the saves could not be copied to IndexedDB: ' + err);
            p.running = false;
            p.done++;
            if (p.again) start();
        });
    };
    start();
});

// Compared as a plain prefix, so it has to be spelled as SQLite passes its full path names,
// without a trailing slash.
std::string gFolder;
sqlite3_vfs gVfs;
// Null until the install has found a file system to wrap; it doubles as the mark that the install
// is done.
sqlite3_vfs* gBase = nullptr;
// Counts requests, not finished copies: several may be answered by one copy, and the page's own
// `done` counts those.
int gSyncs = 0;

// A file of the base system followed by the methods that wrap it.
struct File {
    // Has to stay the first member: SQLite holds a pointer to this part, and the casts back to
    // File need both addresses to be equal.
    sqlite3_file base;  // methods: ours
    // A separate block of the size the base system asks for, owned by this file from Open until
    // Close frees it.
    sqlite3_file* real;
    bool persisted;  // under the IndexedDB folder
};

// One table shared by all wrapped files. Version 0 means that no file has been opened yet and the
// optional methods are still unset.
sqlite3_io_methods gMethods;

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// The base file is closed before its memory is freed, and its result is kept for SQLite. The File
// itself is not freed here, because SQLite allocated it.
int Close(sqlite3_file* f) {
    sqlite3_file* real = Real(f);
    const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    sqlite3_free(real);
    return rc;
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), p, n, o); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    return Real(f)->pMethods->xWrite(Real(f), p, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); }
// The copy is requested only after the base sync succeeded. It runs asynchronously, so SQLite gets
// the base system's result and never learns whether the copy to IndexedDB worked.
int Sync(sqlite3_file* f, int flags) {
    const int rc = Real(f)->pMethods->xSync(Real(f), flags);
    if (rc == SQLITE_OK && reinterpret_cast<File*>(f)->persisted) {
        ++gSyncs;
        snip_persist_request();
    }
    return rc;
}
int FileSize(sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); }
int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
// The write-ahead log's shared memory, and memory-mapped pages, as the base system has them.
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) { return Real(f)->pMethods->xFetch(Real(f), o, n, out); }
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); }

// The character after the prefix is checked too, so a neighbour with a longer name does not match.
// With the folder "/persist", "/persist/a.db" has '/' at index 8 and matches, while
// "/persistent/a.db" has 'e' there and does not. SQLite passes a null name for some temporary
// files, which counts as outside.
bool Under(const char* name) {
    return name && std::strncmp(name, gFolder.c_str(), gFolder.size()) == 0 &&
           (name[gFolder.size()] == '/' || name[gFolder.size()] == '\0');
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* out, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(out);
    // SQLite calls xClose after a failed open only if the methods are set, so they stay null until
    // everything has succeeded.
    file->base.pMethods = nullptr;
    file->real = static_cast<sqlite3_file*>(sqlite3_malloc(gBase->szOsFile));
    if (!file->real) return SQLITE_NOMEM;
    // Zeroed so that the base file's methods read as null if its open fails before setting them.
    std::memset(file->real, 0, static_cast<size_t>(gBase->szOsFile));
    const int rc = gBase->xOpen(gBase, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // A base system may set the methods even when its open fails, and such a file still has to
        // be closed.
        if (file->real->pMethods) file->real->pMethods->xClose(file->real);
        sqlite3_free(file->real);
        file->real = nullptr;
        return rc;
    }
    // The wrapper offers what the base file offers (the first file opened decides; they are all
    // the base system's).
    if (gMethods.iVersion == 0) {
        const sqlite3_io_methods* m = file->real->pMethods;
        // Capped at 3, the newest version whose methods are wrapped here. SQLite reads this number
        // before it uses shared memory (2) or mapped pages (3), so it must not promise more than
        // the table holds.
        gMethods.iVersion = m->iVersion < 3 ? m->iVersion : 3;
        if (gMethods.iVersion >= 2) {
            gMethods.xShmMap = ShmMap;
            gMethods.xShmLock = ShmLock;
            gMethods.xShmBarrier = ShmBarrier;
            gMethods.xShmUnmap = ShmUnmap;
        }
        if (gMethods.iVersion >= 3) {
            gMethods.xFetch = Fetch;
            gMethods.xUnfetch = Unfetch;
        }
    }
    // Files outside the folder (temporary ones) need no copy.
    file->persisted = Under(name);
    // Set last: from here on SQLite treats the file as open and will close it through Close.
    file->base.pMethods = &gMethods;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    const int rc = gBase->xDelete(gBase, name, syncDir);
    // A deleted journal is how a commit ends in SQLite's default mode.
    if (rc == SQLITE_OK && Under(name)) {
        ++gSyncs;
        snip_persist_request();
    }
    return rc;
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return gBase->xAccess(gBase, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return gBase->xFullPathname(gBase, name, n, out); }
int Randomness(sqlite3_vfs*, int n, char* out) { return gBase->xRandomness(gBase, n, out); }
int Sleep(sqlite3_vfs*, int us) { return gBase->xSleep(gBase, us); }
int CurrentTime(sqlite3_vfs*, double* out) { return gBase->xCurrentTime(gBase, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return gBase->xGetLastError ? gBase->xGetLastError(gBase, n, out) : 0; }

}  // namespace

void InstallPersistingFileSystem(const std::string& folder) {
    if (gBase) return;
    // Registers SQLite's built-in file systems, without which the search for the default one could
    // find nothing.
    sqlite3_initialize();
    gBase = sqlite3_vfs_find(nullptr);
    if (!gBase) {
        snip::Log::Error("Web: SQLite has no file system to wrap; the saves stay in this page only");
        return;
    }
    gFolder = folder;
    gMethods = {};
    gMethods.xClose = Close;
    gMethods.xRead = Read;
    gMethods.xWrite = Write;
    gMethods.xTruncate = Truncate;
    gMethods.xSync = Sync;
    gMethods.xFileSize = FileSize;
    gMethods.xLock = Lock;
    gMethods.xUnlock = Unlock;
    gMethods.xCheckReservedLock = CheckReservedLock;
    gMethods.xFileControl = FileControl;
    gMethods.xSectorSize = SectorSize;
    gMethods.xDeviceCharacteristics = DeviceCharacteristics;
    gVfs = {};
    // Version 1 ends at xGetLastError, so SQLite takes the time from xCurrentTime and looks for no
    // later methods.
    gVfs.iVersion = 1;
    // SQLite allocates this many bytes for each file before calling Open, which is why File can be
    // laid over the pointer it receives.
    gVfs.szOsFile = sizeof(File);
    gVfs.mxPathname = gBase->mxPathname;
    gVfs.zName = "snipwell-persist";
    gVfs.xOpen = Open;
    gVfs.xDelete = Delete;
    gVfs.xAccess = Access;
    gVfs.xFullPathname = FullPathname;
    gVfs.xDlOpen = nullptr;
    gVfs.xDlError = nullptr;
    gVfs.xDlSym = nullptr;
    gVfs.xDlClose = nullptr;
    gVfs.xRandomness = Randomness;
    gVfs.xSleep = Sleep;
    gVfs.xCurrentTime = CurrentTime;
    gVfs.xGetLastError = GetLastError;
    // The 1 makes this the default for connections that name no file system. SQLite keeps the
    // pointer, so gVfs and its name have to live as long as the program.
    sqlite3_vfs_register(&gVfs, 1);
}

int PersistSyncsStarted() { return gSyncs; }

}  // namespace snipwell::web
