/*
 * Turns the consent record into the preference keys of the consent framework. PublishIabTcfKeys
 * has ChoiceStringData collect the consented ids, keeps the earlier time stamps where it can,
 * encodes the string and only then writes the keys. The string and the 0/1 lists come from the
 * same data, so they agree. SetInt and PublishText skip a value that is already stored, which
 * keeps repeated publishing cheap.
 */
#include "consent/iab_tcf_keys.h"

#include <map>

#include "consent/consent_ids.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"

namespace Qorvel::CMP {
namespace {

// Purpose fields in the string have 24 bits, one per id, and a vendor id has 16 bits; AddId keeps
// out what would not fit.
constexpr int kMaxPurposeId = 24;
constexpr int kMaxVendorId = 65535;
constexpr const char* kPublisherName = "Qorvel";
constexpr const char* kVendorInterestName = "VendorLegitimateInterest";

// Writes only what changed: each write is a committed transaction on the disk.
void SetInt(const char* key, int32_t value) {
    // The default handed to GetInt always differs from `value` (1 for 0, otherwise 0), so a read
    // that falls back to it never passes for a match.
    if (snip::PlayerPrefs::HasKey(key) && snip::PlayerPrefs::GetInt(key, value == 0 ? 1 : 0) == value) return;
    snip::PlayerPrefs::SetInt(key, value);
}

void AddId(IdSet& set, int32_t id, int maxId, const char* what) {
    if (id >= 1 && id <= maxId) {
        set.insert(id);
        return;
    }
    snip::Log::Warning("Consent record: " + std::string(what) + " " + std::to_string(id) +
                       " is no framework id; left out of " + IabTcfKeys::TCString);
}

// Refused ids are dropped: a map of 1 true, 2 false, 3 true gives the set 1 and 3.
IdSet ConsentedIds(const ConsentMap& map, int maxId, const char* what) {
    IdSet ids;
    for (const auto& [id, consented] : map)
        if (consented) AddId(ids, id, maxId, what);
    return ids;
}

}  // namespace

void PublishText(const char* key, const std::string& value) {
    // The added "?" makes the default differ from `value`, as in SetInt.
    if (snip::PlayerPrefs::HasKey(key) && snip::PlayerPrefs::GetString(key, value + "?") == value) return;
    snip::PlayerPrefs::SetString(key, value);
}

// Names are matched exactly as spelled here, such as "Meta" or "Ironsource"; the publisher's own
// name is not listed and gives no id.
std::optional<int> VendorIdOfPartner(const std::string& vendorName) {
    static const std::map<std::string, int> ids = {
        {"Adjust", ConsentIDs::Adjust},         {"Firebase", ConsentIDs::Google},
        {"Google", ConsentIDs::Google},         {"Applovin", ConsentIDs::Applovin},
        {"Meta", ConsentIDs::Facebook},         {"Mintegral", ConsentIDs::Mintegral},
        {"Amazon", ConsentIDs::Amazon},         {"Unity", ConsentIDs::Unity},
        {"Ironsource", ConsentIDs::IronSource}, {"DigitalTurbine", ConsentIDs::DigitalTurbine},
        {"Liftoff", ConsentIDs::Liftoff},       {"Bidmachine", ConsentIDs::Bidmachine},
        {"Chartboost", ConsentIDs::Chartboost}, {"Pangle", ConsentIDs::Pangle},
        {"Inmobi", ConsentIDs::Inmobi},         {"Smaato", ConsentIDs::Smaato},
        {"StartIO", ConsentIDs::StartIO},       {"Tappex", ConsentIDs::Tappex},
        {"Adcolony", ConsentIDs::Adcolony},     {"Verve", ConsentIDs::Verve},
    };
    auto it = ids.find(vendorName);
    if (it == ids.end()) return std::nullopt;
    return it->second;
}

TCStringData ChoiceStringData(const TCData& record, snip::UtcTime created, snip::UtcTime lastUpdated) {
    TCStringData d;
    TCCore& c = d.core;
    c.created = created;
    c.lastUpdated = lastUpdated;
    c.cmpId = record.cmpId;
    c.cmpVersion = record.cmpVersion;
    c.consentScreen = 1;
    c.consentLanguage = "EN";
    c.vendorListVersion = kChoiceVendorListVersion;
    c.tcfPolicyVersion = record.tcfPolicyVersion;
    c.isServiceSpecific = record.isServiceSpecific;
    c.useNonStandardTexts = record.useNonStandardTexts;
    c.purposeOneTreatment = record.purposeOneTreatment;
    c.publisherCC = record.publisherCC;
    c.purposesConsent = ConsentedIds(record.purposes.consents, kMaxPurposeId, "purpose");
    c.vendorConsents = ConsentedIds(record.vendors.consents, kMaxVendorId, "vendor");
    for (const VendorLegitimateInterests& vendor : record.legitimateInterests.consents) {
        const bool publisher = vendor.vendorName == kPublisherName;
        const std::optional<int> vendorId = VendorIdOfPartner(vendor.vendorName);
        for (const LegitimateInterestModel& model : vendor.legitimateInterests) {
            if (!model.isConsented) continue;
            // The publisher's interests count by purpose, a partner's only by the one vendor flag.
            // A publisher entry with purposeID 0 reaches the second test, has no vendor id and is
            // left out. "Firebase" and "Google" both add 755, so one of them consented is enough.
            if (publisher && model.purposeID > 0)
                AddId(c.purposesLITransparency, model.purposeID, kMaxPurposeId,
                      "legitimate-interest purpose");
            else if (vendorId && model.legitimateInterestName == kVendorInterestName)
                c.vendorLegitimateInterests.insert(*vendorId);
        }
    }
    // The partners the consent screens show are the vendors disclosed to the player.
    IdSet disclosed;
    // Refused partners count too, since being disclosed says nothing about the choice.
    for (const auto& [id, consented] : record.vendors.consents)
        if (id >= 1 && id <= kMaxVendorId) disclosed.insert(id);
    d.disclosedVendors = std::move(disclosed);
    return d;
}

// Character n, counted from 1, tells whether id n is in the set: ids 1 and 3 with count 4 give
// "1010". Ids beyond `count` are dropped, and a count of 0 or less gives an empty text.
std::string BinaryString(const IdSet& ids, int count) {
    std::string out(static_cast<size_t>(count > 0 ? count : 0), '0');
    for (int id : ids)
        if (id >= 1 && id <= count) out[static_cast<size_t>(id - 1)] = '1';
    return out;
}

void PublishIabTcfKeys(const TCData& record, std::optional<bool> gdprApplies, snip::UtcTime now,
                       bool decision) {
    // The published string keeps its moments while nothing was decided or changed since.
    TCStringData data = ChoiceStringData(record, now, now);
    if (!decision && snip::PlayerPrefs::HasKey(IabTcfKeys::TCString)) {
        DecodedTCString previous = DecodeTCString(snip::PlayerPrefs::GetString(IabTcfKeys::TCString));
        if (previous) {
            // With the old moments put into the copy, equality means that nothing but the time
            // differs, and those moments are kept. A stored string that fails to decode gets new
            // ones.
            TCStringData same = data;
            same.core.created = previous.data->core.created;
            same.core.lastUpdated = previous.data->core.lastUpdated;
            if (same == *previous.data) data = std::move(same);
        }
    }
    EncodedTCString encoded = EncodeTCString(data);
    if (!encoded) {
        // Only the record's fixed values go into fields with limits; say so rather than publish half.
        snip::Log::Error("Consent record: no " + std::string(IabTcfKeys::TCString) + ": " + encoded.error);
        // Leaves before the first write, so the keys of an earlier publish stay as they were.
        return;
    }

    SetInt(IabTcfKeys::CmpSdkID, record.cmpId);
    SetInt(IabTcfKeys::CmpSdkVersion, record.cmpVersion);
    SetInt(IabTcfKeys::PolicyVersion, record.tcfPolicyVersion);
    if (gdprApplies) SetInt(IabTcfKeys::gdprApplies, *gdprApplies ? 1 : 0);
    PublishText(IabTcfKeys::PublisherCC, record.publisherCC);
    SetInt(IabTcfKeys::PurposeOneTreatment, record.purposeOneTreatment ? 1 : 0);
    SetInt(IabTcfKeys::UseNonStandardTexts, record.useNonStandardTexts ? 1 : 0);
    PublishText(IabTcfKeys::TCString, encoded.text);
    const TCCore& c = data.core;
    PublishText(IabTcfKeys::PurposeConsents, BinaryString(c.purposesConsent, kPurposeCount));
    PublishText(IabTcfKeys::PurposeLegitimateInterests,
                BinaryString(c.purposesLITransparency, kPurposeCount));
    // The length is the highest consented id: 89 and 597 give 597 characters with two ones. The
    // empty set is tested first because it has no last element to read.
    PublishText(IabTcfKeys::VendorConsents,
                BinaryString(c.vendorConsents, c.vendorConsents.empty() ? 0 : *c.vendorConsents.rbegin()));
    PublishText(
        IabTcfKeys::VendorLegitimateInterests,
        BinaryString(c.vendorLegitimateInterests,
                     c.vendorLegitimateInterests.empty() ? 0 : *c.vendorLegitimateInterests.rbegin()));
    PublishText(IabTcfKeys::AddtlConsent, record.acString);
}

}  // namespace Qorvel::CMP
