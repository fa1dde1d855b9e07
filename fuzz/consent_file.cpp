// The consent record's file (Qorvel.CMP.TCData in the data folder), as a damaged disk or a hand
// edit leaves it: loaded as the consent step loads it, turned into the framework's consent string
// as the published keys are, and written; what is written loads back as the same record.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "consent/cmp.h"
#include "consent/iab_tcf_keys.h"
#include "consent/tc_data.h"
#include "consent/tc_string.h"
#include "engine/storage/json_serializer.h"
#include "engine/storage/saving_system.h"
#include "fuzz/fuzz_support.h"

using snipwell::fuzz::Expect;
namespace cmp = Qorvel::CMP;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snipwell::fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    snipwell::fuzz::WriteFile(snip::SavingSystem<cmp::TCData>::savePath(), snipwell::fuzz::Text(data, size));
    cmp::CMP::ResetStatics();
    cmp::CMP::LoadTCData();
    const cmp::TCData& record = cmp::CMP::TCData;

    // The choices as the IABTCF_ keys carry them: always a string, and it reads back as itself.
    const snip::UtcTime moment{snip::Milliseconds{1767600000000}};
    const cmp::TCStringData choices = cmp::ChoiceStringData(record, moment, moment);
    const cmp::EncodedTCString encoded = cmp::EncodeTCString(choices);
    Expect(static_cast<bool>(encoded), "the record's choices make no consent string");
    const cmp::DecodedTCString decoded = cmp::DecodeTCString(encoded.text);
    Expect(decoded && *decoded.data == choices, "the record's consent string reads back as other choices");
    (void)cmp::ParsedConsents(record.purposes.consents);
    (void)cmp::ParsedConsents(record.vendors.consents);
    (void)cmp::BinaryString(choices.core.purposesConsent, cmp::kPurposeCount);

    // What SaveTCData writes (without its flush to the disk, which would be most of the time here).
    const std::string saved = snip::JsonSerializer::Serialize(record);
    const snip::JsonDeserialized<cmp::TCData> again = snip::JsonSerializer::Deserialize<cmp::TCData>(saved);
    Expect(again.status == snip::JsonTextStatus::Record && snip::JsonSerializer::Serialize(again.record) == saved,
           "the saved record loads back as another");

    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(snipwell::fuzz::DataDir(), ec))
        std::filesystem::remove_all(entry.path(), ec);
    return 0;
}
