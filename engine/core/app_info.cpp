#include "engine/core/app_info.h"

// The build defines both from the project's CMake settings; a build that does not is a mistake.
#ifndef SNIP_PRODUCT_NAME
#error "SNIP_PRODUCT_NAME is not defined: engine/core/CMakeLists.txt sets it from the project"
#endif
#ifndef SNIP_VERSION
#error "SNIP_VERSION is not defined: engine/core/CMakeLists.txt sets it from PROJECT_VERSION"
#endif

namespace snip {

const char* AppInfo::ProductName() { return SNIP_PRODUCT_NAME; }

const char* AppInfo::Version() { return SNIP_VERSION; }

const char* AppInfo::PlatformName() {
#if defined(__EMSCRIPTEN__)
    return "Web";
#elif defined(__ANDROID__)
    return "Android";
#elif defined(__linux__)
    return "Linux";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "macOS";
#else
    return "Unknown";
#endif
}

}  // namespace snip
