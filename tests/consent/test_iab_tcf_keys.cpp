// The framework's in-app keys: the string of the player's choices decoded back field by field for
// "all", "none" and a mixed choice, the binary strings beside it, when its moments move, whether
// the GDPR applies, and ids an edited file holds that the framework cannot carry.

#include <gtest/gtest.h>

#include <string>

#include "consent/check_gdpr_country.h"
#include "consent/consent_ids.h"
#include "consent/iab_tcf_keys.h"
#include "consent/region_identifier.h"
#include "consent/tc_string.h"
#include "engine/core/wall_clock.h"
#include "tests/consent/consent_fixture.h"

namespace Qorvel::CMP::test {
namespace {

// Publishes the consent record into the preference store and reads the result back, key by key and
// by decoding the choice string. Tests change the static record CMP::TCData, the region or the
// world's clock, then call CMP::UpdateConsents() or CMP::CMP_Completed(), and check what was
// stored. No scene is loaded, so there is no look-up, and a region exists only where a test sets
// one. The clock has to be set before publishing, because the string takes its moments from it.
class IabTcfKeysTest : public ConsentTest {
  protected:
    // Returns -1 for a key that is absent, and -99 for one that is there but gives no integer, so
    // the two failures can be told apart.
    static int PrefInt(const char* key) {
        return snip::PlayerPrefs::HasKey(key) ? snip::PlayerPrefs::GetInt(key, -99) : -1;
    }

    /// The published choice string, decoded by our decoder.
    TCStringData Published() {
        // The string is decoded afresh on each call. A decoding error is recorded as a failure and
        // empty data is returned, so the caller's checks still run instead of reading through a
        // null result.
        DecodedTCString d = DecodeTCString(Pref(IabTcfKeys::TCString));
        EXPECT_TRUE(d) << d.error;
        return d ? *d.data : TCStringData{};
    }
    // Sets the flags of the entries the record already has and adds none, so "all" means all the
    // ids a fresh record lists.
    static void ConsentAll(TCData& r, bool on) {
        for (auto& [id, v] : r.purposes.consents) v = on;
        for (auto& [id, v] : r.vendors.consents) v = on;
        for (VendorLegitimateInterests& vendor : r.legitimateInterests.consents)
            for (LegitimateInterestModel& m : vendor.legitimateInterests) m.isConsented = on;
    }
    // The parse result is used unchecked, so the text must be a valid UTC time.
    void SetNow(const char* text) { world->GetSystem<snip::WallClock>().SetNow(*snip::ParseUtc(text).time); }
};

TEST_F(IabTcfKeysTest, EveryKeyIsPublishedWithTheRecordsIdentity) {
    SetNow("2027-05-01T10:00:00Z");
    CMP::UpdateConsents();
    EXPECT_EQ(PrefInt(IabTcfKeys::CmpSdkID), 421);
    EXPECT_EQ(PrefInt(IabTcfKeys::CmpSdkVersion), 1);
    EXPECT_EQ(PrefInt(IabTcfKeys::PolicyVersion), 4);
    EXPECT_EQ(Pref(IabTcfKeys::PublisherCC), "IL");
    EXPECT_EQ(PrefInt(IabTcfKeys::PurposeOneTreatment), 0);
    EXPECT_EQ(PrefInt(IabTcfKeys::UseNonStandardTexts), 0);
    EXPECT_EQ(Pref(IabTcfKeys::AddtlConsent), "1~1.35.41.101");
    EXPECT_FALSE(snip::PlayerPrefs::HasKey(IabTcfKeys::gdprApplies)) << "unknown until a region is found";

    const TCCore c = Published().core;
    EXPECT_EQ(c.cmpId, 421);
    EXPECT_EQ(c.cmpVersion, 1);
    EXPECT_EQ(c.tcfPolicyVersion, 4);
    EXPECT_EQ(c.publisherCC, "IL");
    EXPECT_TRUE(c.isServiceSpecific);
    EXPECT_EQ(c.consentLanguage, "EN");
    EXPECT_EQ(c.vendorListVersion, kChoiceVendorListVersion);
    EXPECT_EQ(snip::FormatUtc(c.created), "2027-05-01T10:00:00Z");
    EXPECT_EQ(c.lastUpdated, c.created);
    // No vendor has been consented to at this point, so the 19 partners are disclosed whatever the
    // player chose. The set is ordered, so the order written here does not matter.
    const IdSet partners = {597,  755, 1301, 89, 793, 1697, 2878, 262,  667, 736,
                            2898, 986, 333,  82, 458, 512,  628,  1216, 867};
    EXPECT_EQ(Published().disclosedVendors, partners);
}

TEST_F(IabTcfKeysTest, TheChoiceStringCarriesAllNoneOrAMixedChoice) {
    struct Case {
        const char* name;
        void (*choose)(TCData&);
        IdSet purposes, purposeLI, vendors, vendorLI;
        // The first character stands for purpose 1, so purpose n is at index n - 1: "01000010000"
        // holds purposes 2 and 7.
        const char* purposeBits;
        const char* purposeLIBits;
    };
    // "all" leaves purpose 1 at 0 in both strings. Purpose 11 is set only for legitimate interest,
    // so the two strings differ in their last character.
    const Case cases[] = {
        {"none", [](TCData&) {}, {}, {}, {}, {}, "00000000000", "00000000000"},
        {"all",
         [](TCData& r) { ConsentAll(r, true); },
         {2, 3, 4, 5, 6, 7, 8, 9, 10},
         {2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         {597, 755, 1301, 89, 793, 1697, 2878, 262, 667, 736, 2898, 986, 333, 82, 458, 512, 628, 1216, 867},
         {597, 755, 1301, 89, 867, 793, 1697, 2878, 262, 667, 736, 2898, 986, 333, 82, 1216, 628, 458, 512},
         "01111111110",
         "01111111111"},
        {"mixed",
         [](TCData& r) {
             r.purposes.consents[2] = true;
             r.purposes.consents[7] = true;
             r.vendors.consents[ConsentIDs::Applovin] = true;
             r.vendors.consents[ConsentIDs::Smaato] = true;
             // The publisher's flag for purpose 9, Meta's own legitimate interest, and a flag of
             // Adjust's for a purpose (which states no vendor interest).
             r.legitimateInterests.consents[0].legitimateInterests[7].isConsented = true;
             r.legitimateInterests.consents[4].legitimateInterests[10].isConsented = true;
             // Of the three interest flags only the first two show in the expected sets, as
             // purpose 9 and vendor 89. This one must add nothing to either.
             r.legitimateInterests.consents[1].legitimateInterests[0].isConsented = true;
         },
         {2, 7},
         {9},
         {82, 1301},
         {89},
         "01000010000",
         "00000000100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh record, or "mixed" would keep the flags that "all" set. The
        // preference store is not cleared, so publishing must overwrite the values of the case
        // before.
        CMP::ResetStatics();
        c.choose(CMP::TCData);
        CMP::UpdateConsents();
        const TCCore core = Published().core;
        EXPECT_EQ(core.purposesConsent, c.purposes);
        EXPECT_EQ(core.purposesLITransparency, c.purposeLI);
        EXPECT_EQ(core.vendorConsents, c.vendors);
        EXPECT_EQ(core.vendorLegitimateInterests, c.vendorLI);
        EXPECT_TRUE(core.specialFeatureOptIns.empty());
        EXPECT_EQ(Pref(IabTcfKeys::PurposeConsents), c.purposeBits);
        EXPECT_EQ(Pref(IabTcfKeys::PurposeLegitimateInterests), c.purposeLIBits);
        const std::string vendorBits = Pref(IabTcfKeys::VendorConsents);
        // The string ends at the highest consented id: for {82, 1301} it has 1301 characters, with
        // '1' at indexes 81 and 1300. With no vendors it must be empty but present, since the
        // "<absent>" that Pref gives for a missing key would have a size of 8.
        EXPECT_EQ(vendorBits.size(), c.vendors.empty() ? 0u : static_cast<size_t>(*c.vendors.rbegin()));
        for (int id : c.vendors) EXPECT_EQ(vendorBits[static_cast<size_t>(id - 1)], '1') << id;
        // The loop above finds the expected ids; the count shows that no others are set.
        EXPECT_EQ(static_cast<size_t>(std::count(vendorBits.begin(), vendorBits.end(), '1')),
                  c.vendors.size());
        const std::string liBits = Pref(IabTcfKeys::VendorLegitimateInterests);
        EXPECT_EQ(static_cast<size_t>(std::count(liBits.begin(), liBits.end(), '1')), c.vendorLI.size());
        // The record's own consent string never changes with the choices.
        EXPECT_EQ(Pref("IABConsent_ConsentString"), BuiltInConsentString());
    }
}

TEST_F(IabTcfKeysTest, TheStringMovesOnlyAtADecisionOrAChange) {
    SetNow("2027-05-01T10:00:00Z");
    CMP::UpdateConsents();
    const std::string first = Pref(IabTcfKeys::TCString);

    // The clock moves on by a day, so a string that took the current time on each publish would
    // differ here.
    SetNow("2027-05-02T10:00:00Z");
    CMP::UpdateConsents();
    EXPECT_EQ(Pref(IabTcfKeys::TCString), first)
        << "a later run with the same choices publishes the same string";

    // One changed flag is enough for the next publish to take the new day as both moments.
    CMP::ChangeConsentStatus(CMP::TCData.vendors.consents, ConsentIDs::Adjust, true);
    CMP::UpdateConsents();
    TCCore c = Published().core;
    EXPECT_EQ(snip::FormatUtc(c.created), "2027-05-02T10:00:00Z");
    EXPECT_EQ(c.lastUpdated, c.created);
    EXPECT_EQ(c.vendorConsents, (IdSet{597}));

    // Completing the screens is a decision: its moment, whatever the choices.
    SetNow("2027-05-03T08:30:00.5Z");
    CMP::CMP_Completed();
    c = Published().core;
    // The second argument asks for one decimal, which shows that the half second survives being
    // packed into the string and decoded.
    EXPECT_EQ(snip::FormatUtc(c.created, 1), "2027-05-03T08:30:00.5Z");
    EXPECT_EQ(snip::FormatUtc(c.lastUpdated, 1), "2027-05-03T08:30:00.5Z");

    // A string some other program left under the key is replaced, not trusted.
    snip::PlayerPrefs::SetString(IabTcfKeys::TCString, "not a string");
    // The unreadable string has no earlier moment to keep, so the new one must carry the time set
    // here.
    SetNow("2027-05-04T00:00:00Z");
    CMP::UpdateConsents();
    EXPECT_EQ(snip::FormatUtc(Published().core.created), "2027-05-04T00:00:00Z");
}

TEST_F(IabTcfKeysTest, GdprAppliesFollowsTheFoundRegion) {
    // Set directly in place of a look-up. The region is read at each publish, so the key can go
    // from 0 to 1 within one run.
    RegionIdentifier::region = snip::RegionInfo::FromCode("US");
    CMP::UpdateConsents();
    EXPECT_EQ(PrefInt(IabTcfKeys::gdprApplies), 0);
    RegionIdentifier::region = snip::RegionInfo::FromCode("NO");
    CMP::UpdateConsents();
    EXPECT_EQ(PrefInt(IabTcfKeys::gdprApplies), 1);
}

TEST_F(IabTcfKeysTest, IdsTheFrameworkCannotCarryAreLeftOutWithAWarning) {
    // 25 is one past the framework's 24 purposes, and 70000 is more than its 16-bit vendor ids can
    // hold.
    CMP::TCData.purposes.consents[25] = true;
    CMP::TCData.vendors.consents[-4] = true;
    CMP::TCData.vendors.consents[70000] = true;
    // A valid id beside the bad ones: it must still be published as 512, so bad ids are dropped
    // singly and do not spoil the whole string.
    CMP::TCData.vendors.consents[ConsentIDs::Verve] = true;
    CMP::UpdateConsents();
    const TCStringData published = Published();
    EXPECT_TRUE(published.core.purposesConsent.empty());
    EXPECT_EQ(published.core.vendorConsents, (IdSet{512}));
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "purpose 25 is no framework id"));
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "vendor 70000 is no framework id"));
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "vendor -4 is no framework id"));
}

TEST_F(IabTcfKeysTest, PartnerNamesMapToTheirVendorIds) {
    EXPECT_EQ(VendorIdOfPartner("Firebase"), ConsentIDs::Google);
    // The partner name and the constant's name differ here, so the mapping cannot be replaced by
    // matching the names.
    EXPECT_EQ(VendorIdOfPartner("Meta"), ConsentIDs::Facebook);
    EXPECT_EQ(VendorIdOfPartner("Ironsource"), ConsentIDs::IronSource);
    EXPECT_FALSE(VendorIdOfPartner("Qorvel"));
    for (const std::string& name : LegitimateInterestVendorNames()) {
        // This name is among the legitimate interest names but has no vendor id, as checked above;
        // the others must all map to one.
        if (name == "Qorvel") continue;
        EXPECT_TRUE(VendorIdOfPartner(name)) << name;
    }
}

}  // namespace
}  // namespace Qorvel::CMP::test
