#include "consent/built_in_consent_string.h"

#include <chrono>

namespace Qorvel::CMP {

TCStringData BuiltInConsentStringData() {
    using namespace std::chrono;
    TCStringData d;
    TCCore& c = d.core;
    // 2023-10-24T09:59:13.2Z, created and last updated alike.
    c.created = snip::UtcTime(sys_days(year(2023) / October / 24)) + hours(9) + minutes(59) + seconds(13) +
                milliseconds(200);
    c.lastUpdated = c.created;
    c.cmpId = 177;
    c.cmpVersion = 1;
    c.consentScreen = 1;
    c.consentLanguage = "EN";
    c.vendorListVersion = 153;
    c.tcfPolicyVersion = 2;
    c.isServiceSpecific = false;
    c.useNonStandardTexts = false;
    c.purposeOneTreatment = false;
    c.publisherCC = "IS";

    // Disclosed: 792 of the ids 1 to 1142, spread evenly (id v is in when v * 792 / 1142 passes a
    // whole number), so 1142 is among them and a bit field is the shorter encoding.
    constexpr int kMaxDisclosed = 1142;
    constexpr int kDisclosedCount = 792;
    IdSet disclosed;
    for (int id = 1; id <= kMaxDisclosed; ++id)
        if (id * kDisclosedCount / kMaxDisclosed > (id - 1) * kDisclosedCount / kMaxDisclosed)
            disclosed.insert(id);
    d.disclosedVendors = std::move(disclosed);
    return d;
}

const std::string& BuiltInConsentString() {
    static const std::string text = EncodeTCString(BuiltInConsentStringData()).text;
    return text;
}

}  // namespace Qorvel::CMP
