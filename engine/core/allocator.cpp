#include "engine/core/allocator.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace snip {

void TuneAllocator() {
#if defined(__GLIBC__)
    // Fixed values also stop glibc from raising the mapped-block threshold as big blocks are freed.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace snip
