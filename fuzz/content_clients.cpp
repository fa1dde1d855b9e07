// The designer's client file (content/data/clients.json) read as the game reads it at start: a
// file it cannot use must be refused with a ContentError naming the field, never crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include "content/clients/client_templates.h"
#include "content/content_reader.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snipwell::fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const snipwell::content::ContentFile file =
            snipwell::content::ContentFile::Parse(snipwell::fuzz::Text(data, size), "content/data/clients.json");
        (void)snipwell::content::ReadClientSpecs(file);
    } catch (const snipwell::content::ContentError&) {
        // The refusal the start reports.
    }
    return 0;
}
