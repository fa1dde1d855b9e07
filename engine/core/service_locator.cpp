#include "engine/core/service_locator.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"

namespace snip {
namespace {

/// The interface's name as written in code, for the message.
std::string Readable(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return out;
}

}  // namespace

void ServiceLocator::Missing(const char* interfaceName) {
    const std::string name = Readable(interfaceName);
    const std::string message = "No " + name + " is installed on this world: install one with world.Services().Set<" +
                                name + ">(...) before this call, or use Find<" + name +
                                ">() where the feature may be absent";
    Log::Error(message);
    // The console sink may be off (quiet runs, test captures): the reason must still be seen.
    std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
}

}  // namespace snip
