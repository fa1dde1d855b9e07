#pragma once
// The consent record: the player's privacy choices, shaped after the framework's data. Saved as
// the indented JSON file "Qorvel.CMP.TCData" by the file store. Built-in members marked fixed are
// written to the file but never read back from it, so an edited file cannot change them; the
// choices (purposes, vendors, legitimate interests, whether the player was asked) are read back.

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "consent/built_in_consent_string.h"
#include "engine/storage/json_fields.h"
#include "engine/storage/ordered_map.h"

namespace Qorvel::CMP {

/// Consent flags by purpose or vendor id, in the order the ids were created.
using ConsentMap = snip::OrderedMap<int32_t, bool>;

/// Purpose consents: purposes 2 to 10, all off.
struct Purpose {
    ConsentMap consents = {{2, false}, {3, false}, {4, false}, {5, false}, {6, false},
                           {7, false}, {8, false}, {9, false}, {10, false}};
    SNIP_JSON_FIELDS(Purpose, consents)
};

/// Vendor consents: the nineteen partners by their ids, all off.
struct Vendor {
    ConsentMap consents = {{597, false},  {755, false},  {1301, false}, {89, false},  {793, false},
                           {1697, false}, {2878, false}, {262, false},  {667, false}, {736, false},
                           {2898, false}, {986, false},  {333, false},  {82, false},  {458, false},
                           {512, false},  {628, false},  {1216, false}, {867, false}};
    SNIP_JSON_FIELDS(Vendor, consents)
};

/// One legitimate-interest flag of a vendor: the name of a toggle kind and its purpose (-1 for
/// the vendor's own legitimate interest).
struct LegitimateInterestModel {
    std::string legitimateInterestName;
    int32_t purposeID = 0;
    bool isConsented = false;
    SNIP_JSON_FIELDS(LegitimateInterestModel, legitimateInterestName, purposeID, isConsented)
};

/// A vendor's legitimate-interest flags, made with the eleven entries, none consented.
struct VendorLegitimateInterests {
    VendorLegitimateInterests();
    explicit VendorLegitimateInterests(std::string name);

    std::string vendorName;
    std::vector<LegitimateInterestModel> legitimateInterests;
    SNIP_JSON_FIELDS(VendorLegitimateInterests, vendorName, legitimateInterests)
};

/// The twenty vendors' legitimate-interest flags, the publisher first.
struct LegitimateInterests {
    LegitimateInterests();

    std::vector<VendorLegitimateInterests> consents;
    SNIP_JSON_FIELDS(LegitimateInterests, consents)
};

struct TCData {
    /// The file store's name for the record: the file "Qorvel.CMP.TCData".
    static constexpr std::string_view kTypeName = "Qorvel::CMP::TCData";

    /// Fixed: published as the consent string and sent with the consent event.
    std::string tcString = BuiltInConsentString();
    /// Fixed: the additional-consent string, version 1 and providers 1, 35, 41, 101.
    std::string acString = "1~1.35.41.101";
    /// Fixed.
    int32_t tcfPolicyVersion = 4;
    /// Fixed.
    int32_t cmpId = 421;
    /// Fixed.
    int32_t cmpVersion = 1;
    /// Never set by the game.
    bool gdprApplies = false;
    /// The name of the last EventStatus told to listeners.
    std::string eventStatus;
    /// Never set by the game.
    std::string cmpStatus;
    /// Never set by the game.
    int32_t listenerId = 0;
    /// Fixed.
    bool isServiceSpecific = true;
    /// Fixed.
    bool useNonStandardTexts = false;
    /// Fixed.
    std::string publisherCC = "IL";
    /// Fixed.
    bool purposeOneTreatment = false;
    /// Never set by the game.
    bool consentAll = false;
    Purpose purposes;
    Vendor vendors;
    LegitimateInterests legitimateInterests;
    /// True once the player finished the consent screens.
    bool IsAlreadyAsked = false;

    static constexpr auto JsonFields() {
        using snip::Field;
        return std::make_tuple(
            Field("tcString", &TCData::tcString).WriteOnly(),
            Field("acString", &TCData::acString).WriteOnly(),
            Field("tcfPolicyVersion", &TCData::tcfPolicyVersion).WriteOnly(),
            Field("cmpId", &TCData::cmpId).WriteOnly(), Field("cmpVersion", &TCData::cmpVersion).WriteOnly(),
            Field("gdprApplies", &TCData::gdprApplies), Field("eventStatus", &TCData::eventStatus),
            Field("cmpStatus", &TCData::cmpStatus), Field("listenerId", &TCData::listenerId),
            Field("isServiceSpecific", &TCData::isServiceSpecific).WriteOnly(),
            Field("useNonStandardTexts", &TCData::useNonStandardTexts).WriteOnly(),
            Field("publisherCC", &TCData::publisherCC).WriteOnly(),
            Field("purposeOneTreatment", &TCData::purposeOneTreatment).WriteOnly(),
            Field("consentAll", &TCData::consentAll), Field("purposes", &TCData::purposes),
            Field("vendors", &TCData::vendors), Field("legitimateInterests", &TCData::legitimateInterests),
            Field("IsAlreadyAsked", &TCData::IsAlreadyAsked));
    }
};

/// The names of the twenty vendors of LegitimateInterests, in order.
const std::vector<std::string>& LegitimateInterestVendorNames();

/// "id 1,id 0,..." for each entry of `map` in its order: the id, a blank, 1 or 0, and a comma
/// (after the last entry too).
std::string ParsedConsents(const ConsentMap& map);

}  // namespace Qorvel::CMP
