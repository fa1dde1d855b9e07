/*
 * Holds two pieces of process-wide state, the log switch and the folder path: Prepare sets them,
 * and DataDir, Refused and the exit handler read them. Until then the log is off and the path
 * empty.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/data_folder.h"

namespace snipwell::fuzz {
namespace {

bool& Logging() {
    static bool on = false;
    return on;
}

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

void RemoveFolder() {
    std::error_code ec;
    if (!Folder().empty()) std::filesystem::remove_all(Folder(), ec);
}

}  // namespace

void Prepare() {
    // Unset, empty or starting with 0 means quiet, so "01" is quiet too, while "1" logs.
    const char* keep = std::getenv("SNIP_FUZZ_LOG");
    // Millions of inputs, each with its warnings: the console would cost more than the parsing.
    Logging() = keep && *keep && *keep != '0';
    snip::Log::SetConsoleEnabled(Logging());
    std::error_code ec;
    Folder() = std::filesystem::temp_directory_path(ec) / ("snipwell-fuzz-" + std::to_string(::getpid()));
    // Process ids recur and abort() in Expect skips the exit handler, so an earlier run's folder
    // may still be here.
    std::filesystem::remove_all(Folder(), ec);
    std::filesystem::create_directories(Folder(), ec);
    snip::DataFolder::SetOverride(Folder());
    // Registered after Folder() has built its static, so the handler runs before that path is
    // destroyed.
    std::atexit(RemoveFolder);
}

const std::filesystem::path& DataDir() {
    return Folder();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

void Refused(const char* why) {
    if (Logging()) std::fprintf(stderr, "refused: %s\n", why);
}

void Expect(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

}  // namespace snipwell::fuzz
