// The consent step of the real executable, headless, with the country look-up answered by a local
// server: outside the consent countries the intro leads to the splash and the salon; in Germany
// the first run waits at the consent screens until someone decides (the bot, customising, then
// plays); a player asked before starts, whatever the look-up does. Each run leaves the record's
// file and every consent key in the data folder.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "consent/tc_string.h"
#include "engine/storage/prefs_store.h"
#include "tests/engine/services/local_http_server.h"
#include "tests/support/game_run.h"

namespace {

using snip::test::Shell;

class ConsentRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("snip-consent-run-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        data = dir / "data";
        std::filesystem::create_directories(data);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// The look-up goes to the local server; the device itself says `deviceRegion`.
    void Configure(const std::string& deviceRegion, double timeoutSeconds = 10) {
        nlohmann::json services = {
            {"region", {{"device_region", deviceRegion}, {"ip_country_url", server.Url("")}}},
            {"web_request", {{"timeout_seconds", timeoutSeconds}}}};
        std::ofstream(data / "services.json") << services.dump();
    }
    /// A headless run of `seconds`; the state dump at its end.
    nlohmann::json Run(double seconds, std::string* out = nullptr) {
        const std::string text =
            Shell(std::string(SNIPWELL_EXECUTABLE) + " --headless --seconds " + std::to_string(seconds) +
                  " --data-dir " + data.string() + " --dump-state " + (dir / "state.json").string());
        if (out) *out = text;
        std::ifstream in(dir / "state.json");
        return nlohmann::json::parse(in, nullptr, false);
    }

    /// Every key the consent layer publishes is in the preference store.
    void ExpectEveryConsentKey() {
        snip::PrefsStore store(data / "prefs.sqlite3");
        for (const char* key :
             {"IABConsent_CMPPresent", "IABConsent_ConsentString", "IABConsent_ParsedPurposeConsents",
              "IABConsent_ParsedVendorConsents", "IABConsent_SubjectToGDPR", "UseNonStandardStacks",
              "IABTCF_CmpSdkID", "IABTCF_CmpSdkVersion", "IABTCF_PolicyVersion", "IABTCF_gdprApplies",
              "IABTCF_PublisherCC", "IABTCF_PurposeOneTreatment", "IABTCF_UseNonStandardTexts",
              "IABTCF_TCString", "IABTCF_PurposeConsents", "IABTCF_VendorConsents",
              "IABTCF_PurposeLegitimateInterests", "IABTCF_VendorLegitimateInterests", "IABTCF_AddtlConsent"})
            EXPECT_TRUE(store.HasKey(key)) << key;
        EXPECT_TRUE(std::filesystem::exists(data / "Qorvel.CMP.TCData"));
        Qorvel::CMP::DecodedTCString tc = Qorvel::CMP::DecodeTCString(store.GetString("IABTCF_TCString", ""));
        ASSERT_TRUE(tc) << tc.error;
        EXPECT_EQ(tc.data->core.cmpId, 421);
        EXPECT_TRUE(tc.data->core.vendorConsents.empty()) << "nobody consented to anything yet";
    }
    int GdprApplies() {
        snip::PrefsStore store(data / "prefs.sqlite3");
        return store.GetInt("IABTCF_gdprApplies", -1);
    }

    snip::test::LocalHttpServer server;
    std::filesystem::path dir, data;
};

TEST_F(ConsentRunTest, OutsideTheConsentCountriesTheIntroLeadsToTheSalon) {
    server.Add("/country/", {200, "US"});
    Configure("DE");
    std::string out;
    nlohmann::json state = Run(12, &out);
    ASSERT_FALSE(state.is_discarded()) << out;
    EXPECT_EQ(state["scene_name"], "Barber") << state.dump(2);
    EXPECT_EQ(state["consent"]["step"], "sdk_started");
    EXPECT_EQ(state["consent"]["region"], "US") << "the look-up wins over the device";
    EXPECT_EQ(state["consent"]["gdpr_country"], false);
    EXPECT_NE(out.find("Fetched IP's country"), std::string::npos) << out;
    EXPECT_EQ(server.Hits("/country/"), 1);
    ExpectEveryConsentKey();
    EXPECT_EQ(GdprApplies(), 0);
}

TEST_F(ConsentRunTest, InGermanyTheFirstRunStopsAtTheConsentStepAndAnAskedPlayerStartsAnyway) {
    server.Add("/country/", {200, "DE"});
    Configure("US");
    std::string out;
    nlohmann::json state = Run(12, &out);
    ASSERT_FALSE(state.is_discarded()) << out;
    EXPECT_EQ(state["scene_name"], "Start") << state.dump(2);
    EXPECT_EQ(state["consent"]["step"], "consent_screens");
    EXPECT_EQ(state["consent"]["region"], "DE");
    EXPECT_EQ(state["consent"]["already_asked"], false);
    ExpectEveryConsentKey();
    EXPECT_EQ(GdprApplies(), 1);

    // The player completed the screens (as they will record it); now the look-up never answers.
    // The game starts all the same (the look-up only refreshes the region, here by its time-out).
    std::ifstream in(data / "Qorvel.CMP.TCData");
    nlohmann::ordered_json record = nlohmann::ordered_json::parse(in);
    in.close();
    record["IsAlreadyAsked"] = true;
    std::ofstream(data / "Qorvel.CMP.TCData") << record.dump(2);
    server.Add("/country/", {200, "", 0, true, true});
    Configure("US", 0.5);
    state = Run(12, &out);
    EXPECT_EQ(state["scene_name"], "Barber") << state.dump(2);
    EXPECT_EQ(state["consent"]["step"], "sdk_started");
    EXPECT_EQ(state["consent"]["already_asked"], true);
    EXPECT_EQ(state["consent"]["region"], "US") << "the device's region once the look-up timed out";
    EXPECT_NE(out.find("Request timeout"), std::string::npos) << out;
    EXPECT_EQ(GdprApplies(), 0);
}

// The bot meets the consent screens on a first run in Germany, customises (every purpose, one of
// the publisher's legitimate interests, three partners) and confirms; the record, both families of
// keys and the consent event hold those choices, and the game plays. The next run goes straight on.
TEST_F(ConsentRunTest, InGermanyTheBotCustomisesItsConsentAndPlaysAndTheNextRunIsNotAsked) {
    server.Add("/country/", {200, "DE"});
    Configure("US");
    const std::string run = std::string(SNIPWELL_EXECUTABLE) +
                            " --headless --bot --bot-consent customise --levels 1 --seconds 200 --progress --data-dir " +
                            data.string() + " --dump-state " + (dir / "state.json").string();
    std::string out = Shell(run);
    std::ifstream stateFile(dir / "state.json");
    nlohmann::json state = nlohmann::json::parse(stateFile, nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << out;
    EXPECT_NE(out.find("GDPRView: the consent screens show page 2"), std::string::npos) << out;
    EXPECT_NE(out.find("bot: consent customised"), std::string::npos) << out;
    EXPECT_NE(out.find("level=1 "), std::string::npos) << "the game plays on: " << out;
    EXPECT_EQ(state["scene_name"], "Barber");
    EXPECT_EQ(state["consent"]["step"], "sdk_started");
    EXPECT_EQ(state["consent"]["already_asked"], true);

    std::ifstream recordFile(data / "Qorvel.CMP.TCData");
    const nlohmann::json record = nlohmann::json::parse(recordFile, nullptr, false);
    ASSERT_FALSE(record.is_discarded());
    EXPECT_EQ(record["IsAlreadyAsked"], true);
    EXPECT_EQ(record["eventStatus"], "useractioncomplete");
    EXPECT_EQ(record["consentAll"], false) << "confirmed, not accepted";
    for (const auto& [id, on] : record["purposes"]["consents"].items()) EXPECT_EQ(on, true) << id;
    std::set<std::string> vendors;
    for (const auto& [id, on] : record["vendors"]["consents"].items())
        if (on == true) vendors.insert(id);
    EXPECT_EQ(vendors, (std::set<std::string>{"597", "1301", "1697"}));
    EXPECT_EQ(record["legitimateInterests"]["consents"][0]["vendorName"], "Qorvel");
    for (const auto& model : record["legitimateInterests"]["consents"][0]["legitimateInterests"])
        EXPECT_EQ(model["isConsented"], model["legitimateInterestName"] == "MeasureContentPerfomance") << model.dump();

    {
        snip::PrefsStore store(data / "prefs.sqlite3");
        EXPECT_EQ(store.GetString("IABConsent_ParsedPurposeConsents", ""), "2 1,3 1,4 1,5 1,6 1,7 1,8 1,9 1,10 1,");
        EXPECT_EQ(store.GetString("IABConsent_ParsedVendorConsents", ""),
                  "597 1,755 0,1301 1,89 0,793 0,1697 1,2878 0,262 0,667 0,736 0,2898 0,986 0,333 0,82 0,458 0,512 0,628 "
                  "0,1216 0,867 0,");
        EXPECT_EQ(store.GetString("IABTCF_PurposeConsents", ""), "01111111110");
        EXPECT_EQ(store.GetString("IABTCF_PurposeLegitimateInterests", ""), "00000001000");
        Qorvel::CMP::DecodedTCString tc = Qorvel::CMP::DecodeTCString(store.GetString("IABTCF_TCString", ""));
        ASSERT_TRUE(tc) << tc.error;
        EXPECT_EQ(tc.data->core.vendorConsents, (Qorvel::CMP::IdSet{597, 1301, 1697}));
        EXPECT_EQ(tc.data->core.purposesConsent, (Qorvel::CMP::IdSet{2, 3, 4, 5, 6, 7, 8, 9, 10}));
        EXPECT_EQ(tc.data->core.purposesLITransparency, Qorvel::CMP::IdSet{8});
    }

    // The consent event: once, 6 s after the SDK (and its consent listener) came up behind the decision.
    std::ifstream analytics(data / "analytics.jsonl");
    std::string line;
    double sdkUp = -1;
    std::vector<double> consentEvents;
    while (std::getline(analytics, line)) {
        const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_discarded()) continue;
        if (e["service"] == "facebook" && e["kind"] == "activate_app" && sdkUp < 0) sdkUp = e["t"];
        if (e["service"] == "adjust" && e["kind"] == "event" && e["params"].contains("consent")) {
            consentEvents.push_back(e["t"]);
            EXPECT_EQ(e["params"]["consent"], record["tcString"]);
        }
    }
    ASSERT_EQ(consentEvents.size(), 1u);
    ASSERT_GE(sdkUp, 0);
    EXPECT_NEAR(consentEvents[0] - sdkUp, 6.0, 0.2);

    // The next run is not asked.
    out = Shell(run);
    EXPECT_EQ(out.find("GDPRView"), std::string::npos) << out;
    EXPECT_EQ(out.find("bot: consent"), std::string::npos) << out;
    EXPECT_NE(out.find("level=2 "), std::string::npos) << out;
}

}  // namespace
