#pragma once
// The framework's standard in-app keys, which ad and analytics SDKs on a phone read from the
// preference store: the CMP's identity, whether the GDPR applies, and a consent string that our
// encoder builds from the player's actual choices in the consent record. (The record's own
// consent string, published under "IABConsent_ConsentString", states no choice at all.)
//
// What the string carries, from the record:
// - purpose consents: the purpose map's consented ids (purpose 1 has no entry in the record, so
//   it is never stated as consented);
// - purpose legitimate interests: the publisher's ("Qorvel") consented legitimate-interest
//   entries by purpose id;
// - vendor consents: the vendor map's consented ids;
// - vendor legitimate interests: each partner whose "VendorLegitimateInterest" entry is
//   consented, by the partner's vendor id;
// - the record's CMP id, CMP version, policy version, service-specific flag, non-standard-texts
//   flag, purpose-one treatment and publisher country; the partners as disclosed vendors.

#include <optional>
#include <string>

#include "consent/tc_data.h"
#include "consent/tc_string.h"
#include "engine/core/utc_time.h"

namespace Qorvel::CMP {

/// The framework's key names.
namespace IabTcfKeys {
inline constexpr const char* CmpSdkID = "IABTCF_CmpSdkID";
inline constexpr const char* CmpSdkVersion = "IABTCF_CmpSdkVersion";
inline constexpr const char* PolicyVersion = "IABTCF_PolicyVersion";
inline constexpr const char* gdprApplies = "IABTCF_gdprApplies";
inline constexpr const char* PublisherCC = "IABTCF_PublisherCC";
inline constexpr const char* PurposeOneTreatment = "IABTCF_PurposeOneTreatment";
inline constexpr const char* UseNonStandardTexts = "IABTCF_UseNonStandardTexts";
inline constexpr const char* TCString = "IABTCF_TCString";
inline constexpr const char* PurposeConsents = "IABTCF_PurposeConsents";
inline constexpr const char* VendorConsents = "IABTCF_VendorConsents";
inline constexpr const char* PurposeLegitimateInterests = "IABTCF_PurposeLegitimateInterests";
inline constexpr const char* VendorLegitimateInterests = "IABTCF_VendorLegitimateInterests";
inline constexpr const char* AddtlConsent = "IABTCF_AddtlConsent";
}  // namespace IabTcfKeys

/// The vendor list version our partner ids are taken from.
inline constexpr int kChoiceVendorListVersion = 153;
/// Purposes the purpose keys list, 1 to 11.
inline constexpr int kPurposeCount = 11;

/// The vendor id of a partner as the legitimate-interest entries name it ("Firebase" is Google's
/// 755); none for the publisher "Qorvel" and for unknown names.
std::optional<int> VendorIdOfPartner(const std::string& vendorName);

/// The string's values for the record's choices, created and last updated at the given moments.
/// Ids the framework cannot carry (outside 1..24 for purposes, 1..65535 for vendors, as an edited
/// file may hold) are left out with a warning.
TCStringData ChoiceStringData(const TCData& record, snip::UtcTime created, snip::UtcTime lastUpdated);

/// "0" or "1" for ids 1..count: the framework's binary-string form ("0110..." = ids 2 and 3).
std::string BinaryString(const IdSet& ids, int count);

/// Writes a text key of the preference store unless it already holds `value` (each write is a
/// committed transaction on the disk).
void PublishText(const char* key, const std::string& value);

/// Writes every IABTCF_ key for `record`. `gdprApplies` empty leaves that key as it is (unset
/// means "not yet known"). The string is created and last updated at one moment, that of the
/// player's last decision or change: `now` for a decision or when the choices differ from the
/// string already published; otherwise the published string's moments are kept, so a later run
/// publishes the same string. Keys whose value did not change are not written again.
void PublishIabTcfKeys(const TCData& record, std::optional<bool> gdprApplies, snip::UtcTime now,
                       bool decision);

}  // namespace Qorvel::CMP
