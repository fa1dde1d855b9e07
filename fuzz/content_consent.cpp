// The words of the consent screens and the privacy settings (content/data/consent.json) read as
// the game reads them at start: a file it cannot use is refused with a ContentError naming the
// field, never a crash; a file it takes has every label and learn-more text the screens ask for,
// partners that are partners, listed once each, and a toggle for every partner of the record.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "consent/tc_data.h"
#include "consent/toogle_controller.h"
#include "content/consent_texts.h"
#include "content/content_reader.h"
#include "fuzz/fuzz_support.h"

namespace {

using snipwell::fuzz::Expect;

void Check(const snipwell::content::ConsentTexts& t) {
    for (const std::string& name : snipwell::content::ConsentLabelNames())
        Expect(!t.Label(name).empty(), "a label the screens show is missing");
    for (const std::string& name : snipwell::content::LearnMoreTextNames())
        Expect(t.learnMoreTexts.count(name) && !t.learnMoreTexts.at(name).empty(),
               "a learn-more text is missing");
    Expect(!t.purposeRows.empty(), "no purposes");
    std::set<Qorvel::CMP::ToogleType> kinds;
    std::set<int32_t> toggled;
    for (const auto& row : t.partnerRows) {
        Expect(kinds.insert(row.kind).second, "a partner is listed twice");
        const std::optional<int32_t> vendor = Qorvel::CMP::VendorIdOf(row.kind);
        Expect(!row.toogle || vendor.has_value(), "a toggle for a partner the record has no consent of");
        if (vendor && row.toogle) toggled.insert(*vendor);
    }
    for (const auto& [vendor, consented] : Qorvel::CMP::Vendor().consents)
        Expect(toggled.count(vendor) == 1, "a partner of the record has no toggle");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snipwell::fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = snipwell::fuzz::DataDir() / "consent.json";
    snipwell::fuzz::WriteFile(file, snipwell::fuzz::Text(data, size));
    try {
        Check(snipwell::content::ReadConsentTexts(file, "content/data/consent.json"));
    } catch (const snipwell::content::ContentError& e) {
        snipwell::fuzz::Refused(e.what());  // the refusal the start reports
    }
    return 0;
}
