// The SDK settings file (content/sdk/settings.json): checked whole before use, so a file the SDK
// cannot use is refused with a message, never a crash or a half-read record.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "sdk/settings_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snipwell::fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Qorvel::SettingsFileResult result =
        Qorvel::ParseSettingsText(snipwell::fuzz::Text(data, size), "content/sdk/settings.json");
    snipwell::fuzz::Expect(result.ok() == result.error.empty(), "settings are both refused and accepted");
    return 0;
}
