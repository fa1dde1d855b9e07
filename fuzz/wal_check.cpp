// The preference store's write-ahead log and its index as the disk holds them after a kill, a
// crash or a flipped byte, judged before SQLite opens them: any bytes give a verdict, never a
// read past what is there. The input is a flag byte (bit 0: an index exists), the index's length
// in two bytes (little-endian), the index, then the log.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/storage/wal_check.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snipwell::fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = snipwell::fuzz::Text(data, size);
    const bool withIndex = size > 0 && (data[0] & 1) != 0;
    const size_t indexSize = size >= 3 ? std::min<size_t>(data[1] | (size_t{data[2]} << 8), size - 3) : 0;
    const size_t logStart = std::min<size_t>(size, 3 + indexSize);

    const std::filesystem::path db = snipwell::fuzz::DataDir() / "prefs.sqlite3";
    const std::filesystem::path shm(db.string() + "-shm");
    snipwell::fuzz::WriteFile(std::filesystem::path(db.string() + "-wal"), input.substr(logStart));
    std::error_code ec;
    if (withIndex)
        snipwell::fuzz::WriteFile(shm, input.substr(std::min<size_t>(size, 3), indexSize));
    else
        std::filesystem::remove(shm, ec);

    const snip::WalCheck check = snip::WalCheck::Inspect(db);
    snipwell::fuzz::Expect(!check.damaged || !check.why.empty(), "damage without a reason");
    return 0;
}
