// The SDK's facade and its play-time tracker: the level reports as they land in analytics.jsonl,
// the session counter in the preference store, time behind ads, and the facade's small calls.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/wall_clock.h"
#include "engine/storage/player_prefs.h"
#include "sdk/qorvel_sdk.h"
#include "tests/sdk/sdk_fixture.h"

namespace Qorvel::test {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kStartToken = "lvlstart01";
constexpr const char* kEndToken = "lvlend0001";
constexpr const char* kConsentToken = "consent001";

class QorvelSdkTest : public SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        snip::PlayerPrefs::Close();
        // The services the reports reach; ads stay off so the counters are the test's own.
        settings->Applovin = false;
        settings->AdjustBasic = true;
        settings->GameAnalytics = true;
        settings->adjustLevelDataStartEventToken = kStartToken;
        settings->adjustLevelDataCompleteEventToken = kEndToken;
        settings->adjustConsentToken = kConsentToken;
    }
    void TearDown() override {
        snip::PlayerPrefs::Close();
        SdkTest::TearDown();
    }

    /// A new world on a new data folder, for the next case of a table.
    void StartOver() {
        TearDown();
        SetUp();
        log.Clear();
    }

    /// The SDK object awake and its first frame run (the tracker counts the session then).
    void StartTracker() {
        StartSdk();
        Tick();
    }

    /// analytics.jsonl's lines of `service` (and `name`), without the time stamp.
    std::vector<Json> Lines(const std::string& service, const std::string& name = "") const {
        std::vector<Json> out;
        for (const std::string& line : ReadLines(snip::AnalyticsRecorder::kFileName)) {
            Json j = Json::parse(line);
            if (j["service"] != service || (!name.empty() && j["name"] != name)) continue;
            j.erase("t");
            out.push_back(std::move(j));
        }
        return out;
    }
    static Json AdjustLine(const std::string& token, Json params) {
        return Json{{"service", "adjust"}, {"kind", "event"}, {"name", token}, {"params", std::move(params)}};
    }
    static Json ProgressionLine(const std::string& level, const std::string& status) {
        return Json{{"service", "gameanalytics"},
                    {"kind", "progression"},
                    {"name", level},
                    {"params", Json::object()},
                    {"fields", {{"status", status}}}};
    }
    /// The newest Adjust report's parameter `key`, as text.
    std::string ReportParam(const std::string& token, const std::string& key) {
        const snip::AnalyticsEvent* e = Recorder().Last("adjust", token);
        if (!e) return "<no report>";
        const snip::AnalyticsValue* v = e->Param(key);
        return v ? snip::AnalyticsText(*v) : "<absent>";
    }
};

// Two levels of a first session through the facade: each report's parameters, in order, exactly
// as analytics.jsonl holds them, with the GameAnalytics progression after each.
TEST_F(QorvelSdkTest, LevelReportsLandInTheAnalyticsFileWithEveryParameter) {
    StartTracker();
    AdvanceSeconds(12.0);
    AdsLevelInfoModel& ads = AdvertisementManager::adsLevelInfoModel;
    ads.interstitialCalled = 2;
    ads.interstitialsShow = 1;
    ads.interstitialsComplete = 1;
    ads.rewardedVideoData = {{"Unknown", 2, 1, 1}};
    QorvelSDK::SendLevelDataStartEvent(7, 350);
    EXPECT_EQ(AdvertisementManager::adsLevelInfoModel.interstitialCalled, 0) << "counters start afresh";
    EXPECT_TRUE(AdvertisementManager::adsLevelInfoModel.rewardedVideoData.empty());
    AdvanceSeconds(65.5);
    QorvelSDK::SendLevelDataCompleteEvent(LevelStatus::complete, 7, LevelResult::win, false, 500, 12);
    AdvanceSeconds(4.0);
    QorvelSDK::SendLevelDataStartEvent(8, 850);
    AdvanceSeconds(30.0);
    QorvelSDK::SendLevelDataCompleteEvent(LevelStatus::fail, 8, LevelResult::fail, true, 0, 3);

    const std::vector<Json> adjust = Lines("adjust");
    ASSERT_EQ(adjust.size(), 4u);
    EXPECT_EQ(adjust[0], AdjustLine(kStartToken, {{"level_number_start", "7"},
                                                  {"interstitialCalled", "2"},
                                                  {"interstitialsShow", "1"},
                                                  {"interstitialsComplete", "1"},
                                                  {"rewardedVideoData",
                                                   "[{rewardedVideoName: Unknown, rewardedVideoCalled: 2, "
                                                   "rewardedVideoShow: 1, rewardedVideoComplete: 1}]"},
                                                  {"not_level_time", "12"},
                                                  {"coins_amount", "350"},
                                                  {"qorvel_sdk_version", "1.3.9"}}));
    EXPECT_EQ(adjust[1], AdjustLine(kEndToken, {{"status", "complete"},
                                                {"level_number_end", "7"},
                                                {"result", "win"},
                                                {"level_playtime", "66"},
                                                {"if_continue", "False"},
                                                {"coins_amount", "500"},
                                                {"moves", "12"}}));
    EXPECT_EQ(adjust[2], AdjustLine(kStartToken, {{"level_number_start", "8"},
                                                  {"interstitialCalled", "0"},
                                                  {"interstitialsShow", "0"},
                                                  {"interstitialsComplete", "0"},
                                                  {"rewardedVideoData", "none"},
                                                  {"not_level_time", "4"},
                                                  {"coins_amount", "850"},
                                                  {"qorvel_sdk_version", "1.3.9"}}));
    EXPECT_EQ(adjust[3], AdjustLine(kEndToken, {{"status", "fail"},
                                                {"level_number_end", "8"},
                                                {"result", "fail"},
                                                {"level_playtime", "30"},
                                                {"if_continue", "True"},
                                                {"coins_amount", "0"},
                                                {"moves", "3"}}));
    EXPECT_EQ(
        Lines("gameanalytics"),
        (std::vector<Json>{ProgressionLine("level0007", "Start"), ProgressionLine("level0007", "Complete"),
                           ProgressionLine("level0008", "Start"), ProgressionLine("level0008", "Fail")}));
    EXPECT_EQ(log.Count("Level Event: Level data start event was sent"), 2);
    EXPECT_EQ(log.Count("Level Event: Level data complete event was sent"), 2);
}

// The counter under "sessionNumber" rises by one per start; only the first session's start
// reports name the SDK version. A stored value that is no session count starts again from 0.
TEST_F(QorvelSdkTest, SessionCounterRisesPerStartAndOnlyTheFirstSessionReportsTheVersion) {
    struct Case {
        const char* name;
        std::optional<float> stored;
        int32_t session;
        bool version;
        bool warned;
    };
    const Case cases[] = {
        {"a fresh install", std::nullopt, 1, true, false},
        {"the second start", 1.0f, 2, false, false},
        {"a later start", 41.0f, 42, false, false},
        {"a negative count", -3.0f, 1, true, true},
        {"no number", std::numeric_limits<float>::quiet_NaN(), 1, true, true},
        {"beyond what a float counts", 1e9f, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        if (c.stored) snip::PlayerPrefs::SetFloat(PlaytimeCalculator::kSessionKey, *c.stored);
        StartTracker();
        EXPECT_EQ(PlaytimeCalculator::sessionNumber, c.session);
        EXPECT_EQ(snip::PlayerPrefs::GetFloat(PlaytimeCalculator::kSessionKey),
                  static_cast<float>(c.session));
        EXPECT_EQ(!LogLines("is no usable session count").empty(), c.warned);
        QorvelSDK::SendLevelDataStartEvent(1, 0);
        EXPECT_EQ(ReportParam(kStartToken, "qorvel_sdk_version"), c.version ? "1.3.9" : "<absent>");
    }
}

// Durations come from the monotonic clock: a wall clock moved during a level or before it
// changes neither the play time nor the time outside levels.
TEST_F(QorvelSdkTest, ClockJumpsDoNotChangeMeasuredTimes) {
    for (const char* jump : {"-3600", "+1d", "-90d"}) {
        SCOPED_TRACE(jump);
        StartOver();
        StartTracker();
        snip::WallClock& clock = world->GetSystem<snip::WallClock>();
        AdvanceSeconds(20.0);
        clock.Jump(*snip::ParseDuration(jump));
        AdvanceSeconds(5.0);
        QorvelSDK::SendLevelDataStartEvent(1, 0);
        EXPECT_EQ(ReportParam(kStartToken, "not_level_time"), "25");
        AdvanceSeconds(40.0);
        clock.Jump(*snip::ParseDuration(jump));
        AdvanceSeconds(2.0);
        QorvelSDK::SendLevelDataCompleteEvent(LevelStatus::complete, 1, LevelResult::win, false, 0, 0);
        EXPECT_EQ(ReportParam(kEndToken, "level_playtime"), "42");
        ASSERT_TRUE(PlaytimeCalculator::levelEndDateTime);
        EXPECT_EQ(PlaytimeCalculator::levelEndDateTime->dateTime, clock.Now())
            << "the stamp is the date the clock shows";
    }
}

// Reports without the stamps they measure from: an end without a start plays 0 s, and with the
// tracker switched off (no session start) the time outside levels is 0 and no version is sent.
TEST_F(QorvelSdkTest, ReportsWithoutTheirStampReportZero) {
    StartTracker();
    AdvanceSeconds(30.0);
    QorvelSDK::SendLevelDataCompleteEvent(LevelStatus::complete, 3, LevelResult::win, false, 0, 0);
    EXPECT_EQ(ReportParam(kEndToken, "level_playtime"), "0");

    StartOver();
    settings->AdjustBasic = false;
    StartTracker();
    Tick();
    EXPECT_FALSE(objects.playtimeCalculator) << "the tracker removes itself";
    EXPECT_FALSE(snip::PlayerPrefs::HasKey(PlaytimeCalculator::kSessionKey));
    AdvanceSeconds(30.0);
    QorvelSDK::SendLevelDataStartEvent(1, 0);
    EXPECT_EQ(ReportParam(kStartToken, "not_level_time"), "0");
    EXPECT_EQ(ReportParam(kStartToken, "qorvel_sdk_version"), "<absent>");
}

// Time away counts as ad time only while a full-screen ad holds the focus; more than 1800 s away
// starts a session in memory (the stored counter stays); an ad break still open when the tracker
// goes adds nothing.
TEST_F(QorvelSdkTest, TimeBehindAdsAndTheLongBreakRule) {
    struct Case {
        const char* name;
        bool fromAd;
        double away;
        double adsTime;
        int32_t session;
    };
    const Case cases[] = {
        {"a short ad", true, 30.0, 30.0, 1},
        {"just under 1800 s", true, 1799.5, 1799.5, 1},
        {"past 1800 s", true, 1801.0, 1801.0, 2},
        {"away without an ad", false, 2000.0, 0.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        StartTracker();
        AdvanceSeconds(3.0);
        PlaytimeCalculator::isOnFocusFromAds = c.fromAd;
        world->SendApplicationFocus(false);
        EXPECT_FALSE(PlaytimeCalculator::isCalculatingTimer);
        AdvanceSeconds(c.away);
        world->SendApplicationFocus(true);
        EXPECT_TRUE(PlaytimeCalculator::isCalculatingTimer);
        EXPECT_NEAR(PlaytimeCalculator::currentTotalAdsTime, c.adsTime, 0.02);
        EXPECT_NEAR(PlaytimeCalculator::currentTotalSessionTime, c.session == 2 ? 0.0 : c.adsTime, 0.02);
        EXPECT_EQ(PlaytimeCalculator::sessionNumber, c.session);
        EXPECT_FALSE(PlaytimeCalculator::isOnFocusFromAds);
        EXPECT_EQ(snip::PlayerPrefs::GetFloat(PlaytimeCalculator::kSessionKey), 1.0f) << "not stored";
    }

    // The focus goes to an ad and the run ends before it comes back.
    StartOver();
    StartTracker();
    world->SendApplicationFocus(false);
    AdvanceSeconds(1.0);
    world->SendApplicationFocus(true);
    AdvanceSeconds(1.0);
    PlaytimeCalculator::isOnFocusFromAds = true;
    world->SendApplicationFocus(false);
    AdvanceSeconds(10.0);
    world->Destroy(objects.qorvelSDK.Get());
    Tick();
    EXPECT_EQ(PlaytimeCalculator::currentTotalAdsTime, 0.0) << "the last return came before the last leave";
}

// A real interstitial takes the focus while it shows: its time on screen is ad time.
TEST_F(QorvelSdkTest, AShownInterstitialCountsAsAdTime) {
    settings->Applovin = true;
    RemoteConfigValues::cooldown_between_INTs = 45.0;
    StartSdk();
    ASSERT_TRUE(RunUntilLoaded());
    ASSERT_TRUE(AdvertisementManager::IsCanShowInterstital);
    Instance(0)->ShowInterstitial(nullptr, nullptr, nullptr, nullptr, "Unknown");
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Interstitial dismissed"); }, 20.0));
    // The stand-in plays an interstitial for 5 s and closes it half a second later.
    EXPECT_NEAR(PlaytimeCalculator::currentTotalAdsTime, 5.5, 0.1);
    EXPECT_EQ(PlaytimeCalculator::sessionNumber, 1);
}

TEST_F(QorvelSdkTest, TextForms) {
    EXPECT_EQ(QorvelSDK::StringLineFromList({}), "none");
    EXPECT_EQ(QorvelSDK::StringLineFromList({{"Unknown", 2, 1, 1}}),
              "[{rewardedVideoName: Unknown, rewardedVideoCalled: 2, rewardedVideoShow: 1, "
              "rewardedVideoComplete: 1}]");
    EXPECT_EQ(
        QorvelSDK::StringLineFromList({{"a", 1, 0, 0}, {"b", 3, 2, 1}}),
        "[{rewardedVideoName: a, rewardedVideoCalled: 1, rewardedVideoShow: 0, rewardedVideoComplete: 0}"
        "{rewardedVideoName: b, rewardedVideoCalled: 3, rewardedVideoShow: 2, rewardedVideoComplete: 1}]");

    const std::pair<int32_t, const char*> levels[] = {
        {7, "level0007"},
        {0, "level0000"},
        {12345, "level12345"},
        {-7, "level-0007"},
        {std::numeric_limits<int32_t>::min(), "level-2147483648"}};
    for (const auto& [index, name] : levels) EXPECT_EQ(QorvelSDK::LevelName(index), name);

    const std::pair<double, const char*> seconds[] = {{2.5, "2"},
                                                      {3.5, "4"},
                                                      {0.49, "0"},
                                                      {-0.4, "0"},
                                                      {66.5, "66"},
                                                      {1e10, "10000000000"},
                                                      {std::numeric_limits<double>::quiet_NaN(), "0"}};
    for (const auto& [s, text] : seconds) EXPECT_EQ(QorvelSDK::WholeSeconds(s), text) << s;
}

// Custom events by provider, level events by status (an unknown one warns and sends nothing),
// and the consent event with its token and text.
TEST_F(QorvelSdkTest, CustomLevelAndConsentEvents) {
    StartTracker();
    QorvelSDK::TrackCustomEvent("shop_opened", AnalyticsProvider::Firebase);
    QorvelSDK::TrackCustomEvent("Shop:Opened", AnalyticsProvider::GameAnalytics);
    QorvelSDK::TrackCustomEvent("nowhere", static_cast<AnalyticsProvider>(5));
    EXPECT_EQ(Recorder().Count("firebase", "shop_opened"), 1u);
    EXPECT_EQ(Recorder().Count("gameanalytics", "Shop:Opened"), 1u);
    EXPECT_EQ(Recorder().Count("firebase", "nowhere") + Recorder().Count("gameanalytics", "nowhere"), 0u);

    QorvelSDK::TrackLevelEventsToGA(LevelStatus::fail, 12);
    QorvelSDK::TrackLevelEventsToGA(static_cast<LevelStatus>(9), 12);
    EXPECT_EQ(Lines("gameanalytics", "level0012"), std::vector<Json>{ProgressionLine("level0012", "Fail")});
    EXPECT_EQ(LogLines("unknown status 9").size(), 1u);

    QorvelSDK::SendConsentEventToAdjust("accepted_all");
    QorvelSDK::SendConsentEventToAdjust("");
    EXPECT_EQ(Lines("adjust", kConsentToken),
              (std::vector<Json>{AdjustLine(kConsentToken, {{"consent", "accepted_all"}}),
                                 AdjustLine(kConsentToken, {{"consent", ""}})}));
}

}  // namespace
}  // namespace Qorvel::test
