/*
 * Builds the legitimate-interest part of a fresh consent record and puts consent maps and event
 * states into text. One name list drives the record: LegitimateInterests makes an entry per name,
 * each with eleven flags, so a new record holds 20 x 11 = 220 flags, all off.
 */
#include "consent/tc_data.h"

#include "consent/event_status.h"

namespace Qorvel::CMP {

VendorLegitimateInterests::VendorLegitimateInterests() : VendorLegitimateInterests(std::string()) {}

VendorLegitimateInterests::VendorLegitimateInterests(std::string name) : vendorName(std::move(name)) {
    // The names are written to the saved file as they stand, so changing a spelling here changes
    // the stored data.
    legitimateInterests = {
        {"UseLimitedDataToSelectAds", 2, false},
        {"CreateProfilesForPersonalizedAds", 3, false},
        {"UseProfilesToSelectPersonalizedAds", 4, false},
        {"CreateProfilesToPersonalizeContent", 5, false},
        {"UseProfilesToSelectPersonalizedContent", 6, false},
        {"MeasureAdvertisingPerfomance", 7, false},
        {"MeasureContentPerfomance", 8, false},
        {"UnderstandAudiencesThroughStatistics", 9, false},
        {"DevelopAndImproveServices", 10, false},
        {"UseLimitedDataToSelectContent", 11, false},
        {"VendorLegitimateInterest", -1, false},
    };
}

const std::vector<std::string>& LegitimateInterestVendorNames() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> names = {
        "Qorvel", "Adjust",     "Firebase",       "Applovin", "Meta",       "Mintegral",  "Amazon",
        "Unity",  "Ironsource", "DigitalTurbine", "Liftoff",  "Bidmachine", "Chartboost", "Pangle",
        "Inmobi", "Smaato",     "StartIO",        "Tappex",   "Adcolony",   "Verve"};
    return names;
}

LegitimateInterests::LegitimateInterests() {
    for (const std::string& name : LegitimateInterestVendorNames()) consents.emplace_back(name);
}

std::string ParsedConsents(const ConsentMap& map) {
    std::string out;
    // With 2 on and 3 off the result is "2 1,3 0,"; an empty map gives an empty string.
    for (const auto& [id, consented] : map) {
        out += std::to_string(id);
        out += consented ? " 1," : " 0,";
    }
    return out;
}

const char* EventStatusName(EventStatus status) {
    switch (status) {
        case EventStatus::tcloaded:
            return "tcloaded";
        case EventStatus::cmpuishown:
            return "cmpuishown";
        case EventStatus::useractioncomplete:
            return "useractioncomplete";
    }
    // Reached for a value that none of the cases names; the caller gets an empty text, not null.
    return "";
}

}  // namespace Qorvel::CMP
