// Consent strings (the framework's base64url bit fields) read back from the preference store or
// from another app: any text gives data or an error, and data read from a text writes back as a
// string that reads as the same data.

#include <cstddef>
#include <cstdint>
#include <string>

#include "consent/tc_string.h"
#include "fuzz/fuzz_support.h"

using snipwell::fuzz::Expect;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snipwell::fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Qorvel::CMP::DecodedTCString decoded = Qorvel::CMP::DecodeTCString(snipwell::fuzz::Text(data, size));
    Expect(decoded.data.has_value() == decoded.error.empty(), "a consent string is both read and refused");
    if (!decoded) return 0;
    const Qorvel::CMP::EncodedTCString encoded = Qorvel::CMP::EncodeTCString(*decoded.data);
    Expect(static_cast<bool>(encoded), "a consent string that reads does not write back");
    const Qorvel::CMP::DecodedTCString again = Qorvel::CMP::DecodeTCString(encoded.text);
    Expect(again && *again.data == *decoded.data, "a consent string writes back as other data");
    return 0;
}
