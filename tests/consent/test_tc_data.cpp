// The consent record and the consent manager's operations on it: the fresh record and its
// published lists, the file and what a reload takes from it, damage, the legitimate-interest
// flags, listeners and clearing.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "consent/consent_ids.h"
#include "consent/tc_data.h"
#include "consent/toogle_type.h"
#include "tests/consent/consent_fixture.h"

namespace Qorvel::CMP::test {
namespace {

using RecordTest = ConsentTest;

// A TCData built on its own already carries the fixed members and the lists. The preferences are
// read only after UpdateConsents, the call that publishes the live record.
TEST_F(RecordTest, AFreshRecordPublishesItsListsAndTheBuiltInString) {
    const TCData fresh;
    EXPECT_EQ(fresh.tcString, BuiltInConsentString());
    EXPECT_EQ(fresh.acString, "1~1.35.41.101");
    EXPECT_EQ(fresh.cmpId, 421);
    EXPECT_EQ(fresh.tcfPolicyVersion, 4);
    EXPECT_EQ(fresh.publisherCC, "IL");
    EXPECT_TRUE(fresh.isServiceSpecific);
    // One more than the 19 ids in the vendor consents below: the two lists are kept apart, one by
    // vendor name and the other by id.
    ASSERT_EQ(fresh.legitimateInterests.consents.size(), 20u);
    EXPECT_EQ(fresh.legitimateInterests.consents.front().vendorName, "Qorvel");
    EXPECT_EQ(fresh.legitimateInterests.consents.back().vendorName, "Verve");
    for (const VendorLegitimateInterests& v : fresh.legitimateInterests.consents) {
        ASSERT_EQ(v.legitimateInterests.size(), 11u) << v.vendorName;
        EXPECT_EQ(v.legitimateInterests.back().legitimateInterestName, "VendorLegitimateInterest");
        // -1 lies outside the ids 1 to 24 that a purpose can have, so this flag cannot match a
        // real purpose.
        EXPECT_EQ(v.legitimateInterests.back().purposeID, -1);
        for (const LegitimateInterestModel& m : v.legitimateInterests) {
            EXPECT_FALSE(m.isConsented);
            // The lookup goes from a kind to a flag by name, so a flag whose name is no enumerator
            // could not be reached.
            EXPECT_TRUE(ToogleTypeFromName(m.legitimateInterestName)) << m.legitimateInterestName;
        }
    }

    CMP::UpdateConsents();
    EXPECT_EQ(Pref("IABConsent_CMPPresent"), "true");
    EXPECT_EQ(Pref("IABConsent_ConsentString"), BuiltInConsentString());
    // Each entry is the id, a space, 0 or 1 and a comma, the last one included. Purpose 1 has no
    // entry, so the nine run from 2 to 10.
    EXPECT_EQ(Pref("IABConsent_ParsedPurposeConsents"), "2 0,3 0,4 0,5 0,6 0,7 0,8 0,9 0,10 0,");
    EXPECT_EQ(
        Pref("IABConsent_ParsedVendorConsents"),
        "597 0,755 0,1301 0,89 0,793 0,1697 0,2878 0,262 0,667 0,736 0,2898 0,986 0,333 0,82 0,458 0,512 0,"
        "628 0,1216 0,867 0,");
    EXPECT_EQ(Pref("IABConsent_SubjectToGDPR"), "1");
    EXPECT_EQ(Pref("UseNonStandardStacks"), "1");
}

// CMP::TCData is the live record that the CMP functions share, not the type. ChangeConsentStatus
// changes an entry that exists and writes the file; the preferences are checked after a separate
// UpdateConsents.
TEST_F(RecordTest, ConsentingAKeepsTheListOrderAndAMissingKeyOnlySaves) {
    CMP::ChangeConsentStatus(CMP::TCData.vendors.consents, ConsentIDs::Applovin, true);
    EXPECT_TRUE(CMP::GetConsentStatus(CMP::TCData.vendors.consents, ConsentIDs::Applovin));
    CMP::UpdateConsents();
    // The first 24 characters are exactly four entries, 6 + 6 + 7 + 5, so the changed id 1301 is
    // seen still in third place.
    EXPECT_EQ(Pref("IABConsent_ParsedVendorConsents").substr(0, 24), "597 0,755 0,1301 1,89 0,");
    EXPECT_EQ(RecordFile()["vendors"]["consents"]["1301"], true) << "saved with the change";

    // With the file gone, finding it again below proves that the next call saved, though it
    // changed nothing.
    std::filesystem::remove(dataDir / kRecordFile);
    CMP::ChangeConsentStatus(CMP::TCData.purposes.consents, 1, true);
    EXPECT_EQ(CMP::TCData.purposes.consents.size(), 9u) << "purpose 1 is not in the map and is not added";
    EXPECT_FALSE(CMP::GetConsentStatus(CMP::TCData.purposes.consents, 1));
    EXPECT_TRUE(std::filesystem::exists(dataDir / kRecordFile)) << "saved all the same";
}

TEST_F(RecordTest, TheFileIsIndentedJsonWithMapsByDecimalIdInCreationOrder) {
    CMP::SaveTCData();
    const std::string text = ReadText(kRecordFile);
    EXPECT_EQ(text.rfind("{\n  \"tcString\": \"", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("\"vendors\": {\n    \"consents\": {\n      \"597\": false,\n      \"755\": false,"),
              std::string::npos);
    // ordered_json keeps the members as they stand in the text; plain json would sort them and
    // hide a changed order.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text);
    std::vector<std::string> members;
    for (auto it = j.begin(); it != j.end(); ++it) members.push_back(it.key());
    EXPECT_EQ(members, (std::vector<std::string>{
                           "tcString", "acString", "tcfPolicyVersion", "cmpId", "cmpVersion", "gdprApplies",
                           "eventStatus", "cmpStatus", "listenerId", "isServiceSpecific",
                           "useNonStandardTexts", "publisherCC", "purposeOneTreatment", "consentAll",
                           "purposes", "vendors", "legitimateInterests", "IsAlreadyAsked"}));
    std::vector<std::string> vendorOrder;
    for (auto it = j["vendors"]["consents"].begin(); it != j["vendors"]["consents"].end(); ++it)
        vendorOrder.push_back(it.key());
    // Sorted as text the ids would begin with 1216 and end with 986, so these two ends show that
    // nothing sorted them.
    EXPECT_EQ(vendorOrder.front(), "597");
    EXPECT_EQ(vendorOrder.back(), "867");
    EXPECT_EQ(j["legitimateInterests"]["consents"][3]["vendorName"], "Applovin");
    EXPECT_EQ(j["legitimateInterests"]["consents"][3]["legitimateInterests"][0],
              (nlohmann::ordered_json{{"legitimateInterestName", "UseLimitedDataToSelectAds"},
                                      {"purposeID", 2},
                                      {"isConsented", false}}));
}

TEST_F(RecordTest, AReloadTakesTheChoicesFromTheFileButNeverTheFixedMembers) {
    CMP::SaveTCData();
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(ReadText(kRecordFile));
    // This edit and the four after it touch fixed members, which the load must not take from the
    // file. The vendor, IsAlreadyAsked and the purposes set further down must come from it.
    j["tcString"] = "COwhatever";
    j["cmpId"] = 7;
    j["acString"] = "2~9";
    j["publisherCC"] = "FR";
    j["isServiceSpecific"] = false;
    j["vendors"]["consents"]["755"] = true;
    j["IsAlreadyAsked"] = true;
    j["eventStatus"] = "useractioncomplete";
    // A collection read back replaces the built-in one: two purposes, in the file's order.
    j["purposes"]["consents"] = {{"7", true}, {"3", false}};
    WriteText(kRecordFile, j.dump(2));

    CMP::LoadTCData();
    const TCData& r = CMP::TCData;
    EXPECT_EQ(r.tcString, BuiltInConsentString());
    EXPECT_EQ(r.cmpId, 421);
    EXPECT_EQ(r.acString, "1~1.35.41.101");
    EXPECT_EQ(r.publisherCC, "IL");
    EXPECT_TRUE(r.isServiceSpecific);
    EXPECT_TRUE(CMP::GetConsentStatus(r.vendors.consents, ConsentIDs::Google));
    EXPECT_TRUE(r.IsAlreadyAsked);
    EXPECT_EQ(r.eventStatus, "tcloaded") << "a load always says so";
    // Two entries and not nine: the file's purposes are not merged with the built-in ones, and 7
    // stays before 3.
    EXPECT_EQ(ParsedConsents(r.purposes.consents), "7 1,3 0,");
}

TEST_F(RecordTest, NoFileOrAFileWithoutARecordStartsFresh) {
    CMP::LoadTCData();
    EXPECT_TRUE(log.Contains("No save data to load"));
    EXPECT_EQ(CMP::TCData.vendors.consents.size(), 19u);

    // null parses as JSON but holds no record. The flag is set in memory first, so that false
    // afterwards shows the load replaced the old record and did not just leave it.
    WriteText(kRecordFile, "null");
    CMP::TCData.IsAlreadyAsked = true;
    CMP::LoadTCData();
    EXPECT_FALSE(CMP::TCData.IsAlreadyAsked);
}

// A file that is not JSON is kept aside under a new name and a fresh record is used; the next
// save cannot overwrite what was there.
TEST_F(RecordTest, ADamagedFileIsKeptAsideAndAFreshRecordStarts) {
    // The text breaks off inside the word true. Its IsAlreadyAsked is whole and readable, yet must
    // not be taken over.
    const std::string damaged = "{\"IsAlreadyAsked\": true, \"vendors\": {\"consents\": {\"597\": tru";
    WriteText(kRecordFile, damaged);
    CMP::LoadTCData();
    EXPECT_FALSE(CMP::TCData.IsAlreadyAsked);
    EXPECT_EQ(CMP::TCData.vendors.consents.size(), 19u);
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "Qorvel.CMP.TCData holds no record"));
    std::vector<std::filesystem::path> aside;
    for (const auto& e : std::filesystem::directory_iterator(dataDir))
        if (e.path().filename().string().rfind("Qorvel.CMP.TCData.damaged-", 0) == 0)
            aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(aside[0].filename().string()), damaged);
    CMP::SaveTCData();
    EXPECT_EQ(RecordFile()["IsAlreadyAsked"], false);
}

TEST_F(RecordTest, LegitimateInterestFlagsAreFoundByKindAndVendorName) {
    CMP::ChangeLegitimateInterestStatus(ToogleType::MeasureAdvertisingPerfomance, "Applovin", true);
    EXPECT_TRUE(CMP::GetLegitimateInterestStatus(ToogleType::MeasureAdvertisingPerfomance, "Applovin"));
    EXPECT_FALSE(CMP::GetLegitimateInterestStatus(ToogleType::MeasureAdvertisingPerfomance, "Meta"));
    EXPECT_FALSE(CMP::GetLegitimateInterestStatus(ToogleType::MeasureContentPerfomance, "Applovin"));
    // The change was written without a call to SaveTCData. 3 is Applovin's place in the list and 5
    // is this kind's place among the vendor's flags.
    EXPECT_EQ(RecordFile()["legitimateInterests"]["consents"][3]["legitimateInterests"][5]["isConsented"],
              true);

    // Nothing matches: a kind with no flag of its name, an unknown vendor. Saved all the same.
    std::filesystem::remove(dataDir / kRecordFile);
    // Qorvel is a listed vendor, but none of its flags has this kind's name; the next call has a
    // good kind and no such vendor. Neither adds a flag, and reading either gives false.
    CMP::ChangeLegitimateInterestStatus(ToogleType::StoreAndAccessInformation, "Qorvel", true);
    CMP::ChangeLegitimateInterestStatus(ToogleType::VendorLegitimateInterest, "Nobody", true);
    EXPECT_TRUE(std::filesystem::exists(dataDir / kRecordFile));
    EXPECT_FALSE(CMP::GetLegitimateInterestStatus(ToogleType::StoreAndAccessInformation, "Qorvel"));
    EXPECT_FALSE(CMP::GetLegitimateInterestStatus(ToogleType::VendorLegitimateInterest, "Nobody"));
}

// The spelling matters because the record file stores these names: correcting an enumerator would
// leave the flags in saved files without a match.
TEST_F(RecordTest, ToogleTypeNamesAreTheEnumeratorsLetterForLetter) {
    EXPECT_EQ(ToogleTypeName(ToogleType::Dedault), "Dedault");
    EXPECT_EQ(ToogleTypeName(ToogleType::MeasureContentPerfomance), "MeasureContentPerfomance");
    EXPECT_EQ(ToogleTypeName(ToogleType::VendorLegitimateInterest), "VendorLegitimateInterest");
    EXPECT_EQ(static_cast<int>(ToogleType::VendorLegitimateInterest), 35);
    EXPECT_EQ(ToogleTypeName(static_cast<ToogleType>(36)), "");
    // Going there and back for the 36 values also proves that no two share a name.
    for (int i = 0; i <= 35; ++i)
        EXPECT_EQ(ToogleTypeFromName(ToogleTypeName(static_cast<ToogleType>(i))), static_cast<ToogleType>(i));
    EXPECT_FALSE(ToogleTypeFromName("MeasureAdvertisingPerformance")) << "only the record's spelling";
}

TEST_F(RecordTest, ListenersHearTheLoadWithVersionTwoUntilRemoved) {
    struct Heard {
        int32_t version;
        std::string status;
        bool success;
    };
    std::vector<Heard> heard;
    // The lambda holds heard by reference, so it must be removed before heard goes out of scope.
    const snip::EventToken token =
        CMP::AddEventListener([&](int32_t version, const TCData& record, bool success) {
            heard.push_back({version, record.eventStatus, success});
        });
    CMP::LoadTCData();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].version, 2);
    EXPECT_EQ(heard[0].status, "tcloaded");
    EXPECT_TRUE(heard[0].success);
    CMP::Notify(1);
    EXPECT_EQ(heard.back().version, 1);
    CMP::RemoveEventListener(token);
    CMP::LoadTCData();
    // Still two, one from the first load and one from Notify: the last load did not reach the
    // removed listener.
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(RecordTest, ClearingStartsAFreshRecordSavedAndPublished) {
    CMP::TCData.IsAlreadyAsked = true;
    CMP::ChangeConsentStatus(CMP::TCData.purposes.consents, 2, true);
    CMP::UpdateConsents();
    // Proves that the 1 had been published, so the zeros at the end come from clearing.
    ASSERT_EQ(Pref("IABConsent_ParsedPurposeConsents").substr(0, 4), "2 1,");
    CMP::ClearConsents();
    EXPECT_FALSE(CMP::TCData.IsAlreadyAsked);
    EXPECT_EQ(RecordFile()["IsAlreadyAsked"], false);
    // Checked with no UpdateConsents in between: ClearConsents saves and publishes by itself.
    EXPECT_EQ(Pref("IABConsent_ParsedPurposeConsents"), "2 0,3 0,4 0,5 0,6 0,7 0,8 0,9 0,10 0,");
}

}  // namespace
}  // namespace Qorvel::CMP::test
