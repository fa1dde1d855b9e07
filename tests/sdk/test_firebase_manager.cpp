// The Firebase manager: what happens with Firebase off or its dependencies missing, the A/B test
// report, and cloud messaging without the device token in the log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/cloud_messaging.h"
#include "engine/services/remote_config_service.h"
#include "tests/sdk/sdk_fixture.h"

namespace Qorvel::test {
namespace {

// Follows the start of Firebase from the settings switch through the dependency check to the
// remote values and the reports that depend on them. Each test puts its settings and service
// values in place before StartSdk, since they are read during start-up, and then lets time pass.
// The two helpers show how far the chain got: a fetch was started, or the received event has
// fired. The tests with Firebase off or missing check that the rest of the SDK carries on with
// default values.
class FirebaseManagerTest : public SdkTest {
  protected:
    bool Fired() const { return SdkRemoteConfigLoader::OnRemoteConfigValuesReceived.HasFired(); }
    size_t Fetches() {
        size_t n = 0;
        for (const auto& r : world->GetSystem<snip::RemoteConfigService>().Records())
            if (r.what == "fetch_started") ++n;
        return n;
    }
};

// A grace time of 30 s is offered remotely, so a value that stays at zero shows the offer was not
// picked up, not that there was none.
TEST_F(FirebaseManagerTest, OffMeansNoRemoteValuesAndNoGraceTime) {
    settings->Firebase = false;
    snip::ServiceSettings::Set("remote_config", "template_values", {{"int_grace_time", "30"}});
    StartSdk();
    AdvanceSeconds(10.0);
    EXPECT_FALSE(Fired());
    EXPECT_EQ(Fetches(), 0u);
    EXPECT_FALSE(FirebaseManager::IsInitialized());
    EXPECT_EQ(RemoteConfigValues::int_grace_time, 0.0);
    EXPECT_EQ(AdvertisementManager::InterstitialTimer, 0.0);
    // With the grace time at zero the timer has nothing to count down, so interstitials are
    // allowed from the start.
    EXPECT_TRUE(AdvertisementManager::IsCanShowInterstital);
    EXPECT_TRUE(world->FindObjectsOfType<FirebaseManager>(true).empty()) << "the manager removed itself";
}

TEST_F(FirebaseManagerTest, OnStartsTheLoaderOnceTheDependenciesAreThere) {
    settings->Firebase = true;
    StartSdk();
    ASSERT_TRUE(RunUntil([&] { return Fired(); }, 5.0));
    EXPECT_TRUE(FirebaseManager::IsInitialized());
    // One fetch shows that the loader was started a single time.
    EXPECT_EQ(Fetches(), 1u);
    EXPECT_EQ(world->GetSystem<snip::RemoteConfigService>().GetValue("test_parameter").StringValue(),
              "grace");
}

TEST_F(FirebaseManagerTest, MissingDependenciesLogTheStatusAndLeaveTheDefaults) {
    settings->Firebase = true;
    snip::ServiceSettings::Set("remote_config", "dependency_status", "missing");
    // Remote values are available here too, so the zero checked below comes from the failed
    // dependency check and not from an empty template.
    snip::ServiceSettings::Set("remote_config", "template_values", {{"cooldown_between_INTs", "60"}});
    StartSdk();
    AdvanceSeconds(5.0);
    EXPECT_TRUE(log.Contains(snip::LogLevel::Error,
                             "Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_FALSE(FirebaseManager::IsInitialized());
    EXPECT_FALSE(Fired());
    EXPECT_EQ(RemoteConfigValues::cooldown_between_INTs, 0.0);
    EXPECT_TRUE(AdvertisementManager::interstitialAdInfos[0].has_value()) << "ads run without Firebase";
}

// Each case pairs the inputs of the report with the one outcome expected. An empty campaign stands
// for an organic install.
struct ReportCase {
    const char* name;
    std::string token;
    nlohmann::json remote;
    std::string campaign;
    /// "test_tested", "test_not_tested", or empty for no report at all.
    std::string outcome;
};

class ABTestReportTest : public FirebaseManagerTest, public ::testing::WithParamInterface<ReportCase> {};

// Measures the delayed report from the moment the remote values arrive. A player in a test is
// reported to Firebase and Adjust, one outside a test to Firebase alone, and without an event
// token nothing is reported.
TEST_P(ABTestReportTest, ReportsOnlyPlayersInATest) {
    const ReportCase c = GetParam();
    settings->Firebase = true;
    settings->adjustTestEventToken = c.token;
    snip::ServiceSettings::Set("remote_config", "template_values", c.remote);
    snip::ServiceSettings::Set("analytics", "adjust_attribution_campaign", c.campaign);
    StartSdk();
    // RunUntil stops on the frame where the event has fired, which makes it the zero point for the
    // 6 s wait below.
    ASSERT_TRUE(RunUntil([&] { return Fired(); }, 5.0));
    snip::AnalyticsRecorder& r = Recorder();
    EXPECT_EQ(r.Count("firebase", "Qorvel SDK: 1.3.9"), c.token.empty() ? 0u : 1u);

    // The two steps straddle the delay: at 5.9 s nothing may have been sent, and at 5.9 + 0.2 =
    // 6.1 s the report must be there.
    AdvanceSeconds(5.9);
    EXPECT_EQ(r.Count("firebase", "test_tested") + r.Count("firebase", "test_not_tested"), 0u)
        << "the report waits 6 s";
    AdvanceSeconds(0.2);
    // Leaves early because the remaining checks all presume that a report was sent.
    if (c.outcome.empty()) {
        EXPECT_EQ(r.Count("firebase", "test_tested") + r.Count("firebase", "test_not_tested"), 0u);
        EXPECT_EQ(r.Count("adjust", c.token), 0u);
        return;
    }
    EXPECT_EQ(r.Count("firebase", c.outcome), 1u);
    const bool tested = c.outcome == "test_tested";
    const auto events = r.Find("adjust", c.token);
    // The Adjust event is tied to being in a test; its parameters can be read below only when
    // exactly one exists.
    ASSERT_EQ(events.size(), tested ? 1u : 0u);
    EXPECT_EQ(log.Contains("Adjust Event Was Sent"), tested);
    EXPECT_TRUE(log.Contains(tested ? "firebase tested event was sent to firebase"
                                    : "firebase not tested event was sent to firebase"));
    if (tested) {
        // The remote text "false" is expected back as "False", so the baseline flag does not keep
        // the spelling it was delivered in.
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"firebase_test", "ab_7"}, {"test_name", "grace_test"},
            {"test_id", "7"},          {"test_parameter", "int_grace_time"},
            {"is_baseline", "False"},  {"test_value", "30"}};
        ASSERT_EQ(events[0]->params.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(events[0]->params[i].name, expected[i].first);
            EXPECT_EQ(snip::AnalyticsText(events[0]->params[i].value), expected[i].second);
        }
    }
    // The attribution arrived 1.5 s after Adjust started, long before the report.
    EXPECT_EQ(r.Count("firebase", c.campaign.empty() ? "attribution_organic" : "attribution_" + c.campaign),
              1u);
}

// The complete set of remote values for a player in a test; other cases are derived from it by
// leaving one key out.
nlohmann::json InATest() {
    return {{"firebase_test", "ab_7"}, {"test_name", "grace_test"},
            {"test_id", "7"},          {"test_parameter", "int_grace_time"},
            {"is_baseline", "false"},  {"test_value", "30"}};
}
// Works on a fresh copy, so cases do not affect each other. The missing key leaves that field at
// its built-in default.
nlohmann::json Without(const char* key) {
    nlohmann::json j = InATest();
    j.erase(key);
    return j;
}

// Name, id and parameter must each differ from their defaults to count as being in a test. Three
// cases drop one of them in turn, so a check that skipped one would be caught.
INSTANTIATE_TEST_SUITE_P(
    Cases, ABTestReportTest,
    ::testing::Values(ReportCase{"AllThreeSet", "abtest01", InATest(), "", "test_tested"},
                      ReportCase{"CampaignAttribution", "abtest01", InATest(), "spring", "test_tested"},
                      ReportCase{"DefaultName", "abtest01", Without("test_name"), "", "test_not_tested"},
                      ReportCase{"DefaultId", "abtest01", Without("test_id"), "", "test_not_tested"},
                      ReportCase{"DefaultParameter", "abtest01", Without("test_parameter"), "",
                                 "test_not_tested"},
                      ReportCase{"NoTokenNoReport", "", InATest(), "", ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(FirebaseManagerTest, MessagingLogsNotificationsButNeverTheToken) {
    // Kept in a variable so the value handed to the service and the one searched for in the log
    // are the same.
    const std::string token = "device-token-7f3a9c2b";
    // Firebase off still registers messaging: only the dependency check is skipped.
    settings->Firebase = false;
    settings->isCloudMesasgingEnabled = true;
    snip::ServiceSettings::Set("messaging", "token", token);
    snip::ServiceSettings::Set(
        "messaging", "messages",
        nlohmann::json::array({{{"after_seconds", 1}, {"title", "Hi"}, {"body", "Come back"}}}));
    StartSdk();
    // Three seconds leave room for the message that is due after one second.
    AdvanceSeconds(3.0);
    EXPECT_TRUE(log.Contains("Token received"));
    // Searches the whole log text, so the token is found in a line of any level or wording.
    EXPECT_EQ(log.Text().find(token), std::string::npos);
    EXPECT_TRUE(log.Contains("Notification received: Come back"));
    EXPECT_EQ(world->GetSystem<snip::CloudMessaging>().Topics().count("Qorvel"), 1u);
}

}  // namespace
}  // namespace Qorvel::test
