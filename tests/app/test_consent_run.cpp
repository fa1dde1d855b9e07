// The consent step of the real executable, headless, with the country look-up answered by a local
// server: outside the consent countries the intro leads to the splash and the salon; in Germany
// the first run stops at the consent step; a player asked before starts, whatever the look-up
// does. Each run leaves the record's file and every consent key in the data folder.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "consent/tc_string.h"
#include "engine/storage/prefs_store.h"
#include "tests/engine/services/local_http_server.h"

namespace {

std::string Shell(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("{ " + command + "; } 2>&1").c_str(), "r"), pclose);
    std::string out;
    char buf[4096];
    while (pipe && std::fgets(buf, sizeof buf, pipe.get())) out += buf;
    return out;
}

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

}  // namespace
