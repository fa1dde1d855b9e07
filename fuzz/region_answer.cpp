// The IP-geolocation service's answer (plain text, any bytes a server or a proxy sends): a region
// or a reason, and the consent decision for the region found.

#include <cstddef>
#include <cstdint>
#include <string>

#include "consent/check_gdpr_country.h"
#include "consent/region_identifier.h"
#include "fuzz/fuzz_support.h"

using snipwell::fuzz::Expect;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snipwell::fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    const std::optional<snip::RegionInfo> region =
        Qorvel::CMP::RegionIdentifier::RegionFromAnswer(snipwell::fuzz::Text(data, size), why);
    Expect(region.has_value() == why.empty(), "an answer is both a region and refused");
    if (!region) return 0;
    Expect(region->TwoLetterISORegionName().size() == 2 && !region->EnglishName().empty(),
           "a region without its code or name");
    (void)Qorvel::CMP::CheckGDPRCountry::IsGDPRCountry(*region);
    return 0;
}
