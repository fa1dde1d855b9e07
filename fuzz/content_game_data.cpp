// The designer's game data file (content/data/game_data.json) read as the game reads it at start:
// a file it cannot use must be refused with a ContentError naming the field, never crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include "content/content_reader.h"
#include "content/game_data_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snipwell::fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = snipwell::fuzz::DataDir() / "game_data.json";
    snipwell::fuzz::WriteFile(file, snipwell::fuzz::Text(data, size));
    try {
        (void)snipwell::content::ReadGameDataFile(file, "content/data/game_data.json");
    } catch (const snipwell::content::ContentError&) {
        // The refusal the start reports.
    }
    return 0;
}
