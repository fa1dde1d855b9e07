#pragma once
// Consent strings of the IAB's Transparency and Consent Framework, version 2: the core segment and
// the vendor-list segments, written as bit fields in the framework's field order and as base64url
// without padding, segments joined by ".". Our own encoder and decoder; the decoder treats its
// text as outside input (any text gives a result or an error, never a read past the end).

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/utc_time.h"

namespace Qorvel::CMP {

/// Purpose, feature or vendor ids, ascending.
using IdSet = std::set<int>;

/// One publisher restriction: a purpose, the restriction type (0 not allowed, 1 consent required,
/// 2 legitimate interest required) and the vendors it applies to.
struct PublisherRestriction {
    int purposeId = 0;
    int restrictionType = 0;
    IdSet vendors;
    friend bool operator==(const PublisherRestriction&, const PublisherRestriction&) = default;
};

/// The core segment, field by field in the order it is written.
struct TCCore {
    int version = 2;
    /// Kept to the decisecond, as the string holds it.
    snip::UtcTime created{};
    snip::UtcTime lastUpdated{};
    int cmpId = 0;
    int cmpVersion = 0;
    int consentScreen = 0;
    /// Two letters A to Z.
    std::string consentLanguage = "EN";
    int vendorListVersion = 0;
    int tcfPolicyVersion = 0;
    bool isServiceSpecific = false;
    bool useNonStandardTexts = false;
    /// Ids 1 to 12.
    IdSet specialFeatureOptIns;
    /// Ids 1 to 24.
    IdSet purposesConsent;
    IdSet purposesLITransparency;
    bool purposeOneTreatment = false;
    /// Two letters A to Z.
    std::string publisherCC = "AA";
    /// Ids 1 to 65535; the section's maximum id is the highest one (0 when empty).
    IdSet vendorConsents;
    IdSet vendorLegitimateInterests;
    std::vector<PublisherRestriction> publisherRestrictions;

    friend bool operator==(const TCCore&, const TCCore&) = default;
};

/// A whole string: the core and the optional vendor-list segments.
struct TCStringData {
    TCCore core;
    /// Segment type 1: the vendors the consent screens disclosed.
    std::optional<IdSet> disclosedVendors;
    /// Segment type 2: the vendors the publisher allows.
    std::optional<IdSet> allowedVendors;

    friend bool operator==(const TCStringData&, const TCStringData&) = default;
};

/// How a vendor section was written: a bit per id up to the maximum, or a list of ids and ranges.
enum class VendorEncoding { BitField, Range };

/// The result of encoding: the text, or why the data has no string.
struct EncodedTCString {
    std::string text;
    /// Empty on success ("cmpId 5000 does not fit in 12 bits").
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

/// Writes `data`. Each vendor section takes whichever encoding is shorter (the bit field on a tie).
/// Values that do not fit their fields are refused with the reason, never cut.
EncodedTCString EncodeTCString(const TCStringData& data);

/// What a text read back as a string holds, or why it could not be read.
struct DecodedTCString {
    std::optional<TCStringData> data;
    /// Empty on success ("segment 2 is not base64url").
    std::string error;
    /// Bits the core segment's fields take (without the padding to whole characters).
    int coreBits = 0;
    /// Encodings of the vendor consents, vendor legitimate interests and disclosed vendors.
    VendorEncoding vendorConsentsEncoding = VendorEncoding::BitField;
    VendorEncoding vendorLegitimateInterestsEncoding = VendorEncoding::BitField;
    VendorEncoding disclosedVendorsEncoding = VendorEncoding::BitField;
    explicit operator bool() const { return data.has_value(); }
};

/// Reads `text`. A publisher segment (type 3) is accepted and skipped; any other unknown segment,
/// a version other than 2, a character outside base64url or a field past the end is an error.
DecodedTCString DecodeTCString(std::string_view text);

/// `bits` as base64url without padding: whole bytes (the last padded with zero bits), six bits a
/// character. Exposed for tests.
std::string Base64UrlEncode(const std::vector<bool>& bits);

}  // namespace Qorvel::CMP
