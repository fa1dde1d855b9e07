/*
 * Decides whether a region needs the consent screens by looking its English name up among the keys
 * of a fixed table. CheckCountryForGDPR applies the test to the region shared through
 * RegionIdentifier, while IsGDPRCountry takes a region and changes nothing.
 */
#include "consent/check_gdpr_country.h"

#include "consent/region_identifier.h"

namespace Qorvel::CMP {

// The European Union, with Iceland, Liechtenstein and Norway (the GDPR applies in the whole
// European Economic Area), Switzerland and the United Kingdom.
const snip::OrderedMap<std::string, std::string> CheckGDPRCountry::countryCodesMapping = {
    {"Austria", "43"},   {"Belgium", "32"},        {"Bulgaria", "359"},   {"Croatia", "385"},
    {"Cyprus", "357"},   {"Czechia", "420"},       {"Denmark", "45"},     {"Estonia", "372"},
    {"Finland", "358"},  {"France", "33"},         {"Germany", "49"},     {"Greece", "30"},
    {"Hungary", "36"},   {"Iceland", "354"},       {"Ireland", "353"},    {"Italy", "39"},
    {"Latvia", "371"},   {"Liechtenstein", "423"}, {"Lithuania", "370"},  {"Luxembourg", "352"},
    {"Malta", "356"},    {"Netherlands", "31"},    {"Norway", "47"},      {"Poland", "48"},
    {"Portugal", "351"}, {"Romania", "40"},        {"Slovakia", "421"},   {"Slovenia", "386"},
    {"Spain", "34"},     {"Sweden", "46"},         {"Switzerland", "41"}, {"United Kingdom", "44"},
};

bool CheckGDPRCountry::IsGDPRCountry(const snip::RegionInfo& region) {
    return countryCodesMapping.contains(region.EnglishName());
}

bool CheckGDPRCountry::CheckCountryForGDPR() {
    // The stored fallback stays in the shared static, so a CMP::Publish that runs after this call
    // sees a region and writes gdprApplies as 0, where one before it would leave the key alone.
    if (!RegionIdentifier::region) RegionIdentifier::region = snip::RegionInfo::FromCode("US");
    return IsGDPRCountry(*RegionIdentifier::region);
}

}  // namespace Qorvel::CMP
