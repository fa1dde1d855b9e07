// Keeps Mesa's software GL driver loaded until the process ends. The driver holds tables in its
// globals for every context it made; when its last display closes it is unloaded, and at the leak
// check at exit those tables then look lost and belong to no library a suppression could name.
// Loaded for good, they stay reachable and nothing is reported (tests/lsan_suppressions.txt).
#include <dlfcn.h>

namespace {

struct KeepGlDriverLoaded {
    KeepGlDriverLoaded() {
#ifdef SNIP_MESA_SOFTWARE_DRIVER
        // Never closed: RTLD_NODELETE keeps it mapped even after EGL drops its own handle.
        dlopen(SNIP_MESA_SOFTWARE_DRIVER, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
#endif
    }
};

const KeepGlDriverLoaded keepGlDriverLoaded;

}  // namespace
