// One segment's ad units: load retries, own-unit and any-unit handlers, shows with the shared
// finish list, paid-impression reports, and instances without a segment.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/analytics_recorder.h"
#include "engine/services/bidding_service.h"
#include "tests/sdk/sdk_fixture.h"

namespace Qorvel::test {
namespace {

using snip::AnalyticsText;

// Drives the ad manager through simulated frames and checks it from outside: by log lines, by the
// static state of AdvertisementManager, by the callbacks that ran, and by what the analytics
// recorder holds. Settings and unit behaviour go in before StartSdk when they must shape the first
// loads; after it, time moves through Tick, AdvanceSeconds or RunUntil. A timed-out wait ends the
// test through ASSERT, because the checks after it rely on the state it waited for.
class ApplovinManagerTest : public SdkTest {};

// The name becomes the suffix of the generated test name, so it must be unique and hold only
// characters GoogleTest accepts there. The flag picks the unit, the expected log text and the show
// call, which lets one body cover both formats.
struct RetryCase {
    const char* name;
    bool rewarded;
};

class LoadRetryTest : public SdkTest, public ::testing::WithParamInterface<RetryCase> {};

// With fill at 0 each load fails, and with latency at 0 the answer comes on the next frame, so the
// gaps between loads measure the retry delay alone.
TEST_P(LoadRetryTest, RetriesAfterTwoFourAndEightSecondsThenStops) {
    const RetryCase c = GetParam();
    // The assignment inside the call makes the fixture's pointer and the registered resource the
    // same object. It has to happen before StartSdk. One segment keeps other instances' loads and
    // failures out of the counts below.
    snip::Resources::Register<QorvelSDKSettings>(kSettingsResourcePath, settings = AdsSettings(1));
    const std::string unit = c.rewarded ? RewardedUnit(0) : InterstitialUnit(0);
    SetUnit(unit, "fill", 0.0);
    SetUnit(unit, "load_latency", 0.0);
    // One such line is written per load, so a growing count marks the frame of a load.
    const std::string loading = c.rewarded ? "Segmentation: Loading default rewarded video"
                                           : "Segmentation: Loading default interstitial";
    StartSdk();

    std::vector<double> loads;
    // The delays add up to 2 + 4 + 8 = 14 s, so running to 60 s leaves a long quiet stretch in
    // which a fifth load would show up.
    while (world->TimeSeconds() < 60.0) {
        // The count is taken anew before each frame, so a load is noted with the time of the frame
        // that made it. A line already written before this loop would be absorbed by the first
        // count and missing from the list.
        const size_t before = LogLines(loading).size();
        Tick();
        if (LogLines(loading).size() > before) loads.push_back(world->TimeSeconds());
    }
    // Fatal on purpose: the loop below reads up to index 3.
    ASSERT_EQ(loads.size(), 4u) << "the first load and three retries, then nothing";
    // The delay doubles with the attempt number: attempt 1 waits 2 s, attempt 2 waits 4 s, attempt
    // 3 waits 8 s.
    const double delays[] = {2.0, 4.0, 8.0};
    for (int i = 0; i < 3; ++i) {
        const double gap = loads[static_cast<size_t>(i) + 1] - loads[static_cast<size_t>(i)];
        // The failure answers one frame after the load; the retry waits its delay from there.
        EXPECT_GE(gap, delays[i]) << "retry " << i + 1;
        // The tolerance covers the frame for the failure and the rounding to whole frames. A load
        // at 1.00 s must be followed by one between 3.00 s and 3.05 s. The lower bound has no
        // slack, so a retry that comes early fails.
        EXPECT_LE(gap, delays[i] + 0.05) << "retry " << i + 1;
    }
    const std::string type = c.rewarded ? "RewardedVideo" : "Interstitial";
    const auto failures = LogLines("was not loaded");
    // Four loads fail but three lines appear, because the line announces a coming retry and the
    // last failure has none.
    ASSERT_EQ(failures.size(), 3u);
    const std::string label = c.rewarded ? "rewarded video unit" : "interstitial unit";
    // The first line is compared whole to pin the wording for each format; the next two are
    // checked only for the parts that change, the delay and the attempt number.
    EXPECT_EQ(failures[0], "Segmentation: Default " + label + " was not loaded, type: " + type +
                               ", no fill, retrying in 2, attempt #1");
    EXPECT_NE(failures[1].find("retrying in 4, attempt #2"), std::string::npos);
    EXPECT_NE(failures[2].find("retrying in 8, attempt #3"), std::string::npos);
}

// A successful load must reset the attempt counter. The test lets two loads fail, lets the third
// succeed, then makes a later load fail and reads its attempt number.
TEST_P(LoadRetryTest, SuccessInBetweenStartsTheCountAgain) {
    const RetryCase c = GetParam();
    snip::Resources::Register<QorvelSDKSettings>(kSettingsResourcePath, settings = AdsSettings(1));
    const std::string unit = c.rewarded ? RewardedUnit(0) : InterstitialUnit(0);
    SetUnit(unit, "fill", 0.0);
    SetUnit(unit, "load_latency", 0.0);
    StartSdk();
    // The second failure has just been logged, so its retry is still 4 s away. That gap is where
    // the fill rate can be changed before the next load asks for it.
    ASSERT_TRUE(RunUntil([&] { return LogLines("attempt #2").size() == 1; }, 20.0));
    SetUnit(unit, "fill", 1.0);
    // Bound as a reference to the static slots, so the wait below sees the ad arrive; a copy would
    // stay empty.
    auto& slots = c.rewarded ? AdvertisementManager::RVAdInfos : AdvertisementManager::interstitialAdInfos;
    ASSERT_TRUE(RunUntil([&] { return slots[0].has_value(); }, 10.0)) << "the second retry loads";
    ApplovinManager* instance = Instance(0);
    EXPECT_EQ(c.rewarded ? instance->rewardedRetryAttempt : instance->interstitialRetryAttempt, 0);

    // Shown and dismissed, the unit reloads; that load fails and counts from one again.
    SetUnit(unit, "fill", 0.0);
    // Opens the interstitial gate by hand, so the show does not depend on where the timer stands.
    AdvertisementManager::IsCanShowInterstital = true;
    if (c.rewarded)
        instance->ShowRewardedAd(nullptr, nullptr, nullptr, nullptr, "double");
    else
        instance->ShowInterstitial(nullptr, nullptr, nullptr, nullptr, "Unknown");
    // The condition asks for exactly one line, so a dismissal logged twice within one frame would
    // run into the time limit instead of passing.
    ASSERT_TRUE(RunUntil([&] { return LogLines("dismissed").size() == 1; }, 30.0));
    // Two failures came before the success, so the third line is the one from the reload. Without
    // the reset it would read attempt #3 with a delay of 8 s instead of attempt #1 with 2 s.
    ASSERT_TRUE(RunUntil([&] { return LogLines("was not loaded").size() == 3; }, 5.0));
    EXPECT_NE(LogLines("was not loaded").back().find("retrying in 2, attempt #1"), std::string::npos);
}

// The last argument turns each case's name into the test suffix; without it GoogleTest would
// number the cases.
INSTANTIATE_TEST_SUITE_P(Formats, LoadRetryTest,
                         ::testing::Values(RetryCase{"Interstitial", false}, RetryCase{"Rewarded", true}),
                         [](const auto& p) { return std::string(p.param.name); });

// The two formats filter failures differently. An interstitial failure is handled by each live
// instance, whichever unit it belongs to, while a rewarded failure is handled by the instance that
// owns the unit. Only segment 1 is made to fail, so whatever segment 0 reports must come from the
// other unit.
TEST_F(ApplovinManagerTest, InterstitialFailuresReachEveryInstanceRewardedOnlyTheirOwn) {
    snip::Resources::Register<QorvelSDKSettings>(kSettingsResourcePath, settings = AdsSettings(2));
    SetUnit(InterstitialUnit(1), "fill", 0.0);
    SetUnit(RewardedUnit(1), "fill", 0.0);
    StartSdk();
    // Stopping at 7.5 s catches exactly one failure per unit: the retry starts 2 s after the
    // failure at 6 s and takes about another second to answer, so a second failure cannot have
    // been logged yet.
    AdvanceSeconds(7.5);  // segment 1 comes up at 5 s; its first loads fail at 6 s, the retries at 9 s

    // The default segment held its own interstitial and still counted the medium one's failure.
    EXPECT_TRUE(AdvertisementManager::interstitialAdInfos[0].has_value());
    EXPECT_FALSE(AdvertisementManager::interstitialAdInfos[1].has_value());
    EXPECT_EQ(LogLines("Segmentation: Default interstitial unit was not loaded").size(), 1u);
    EXPECT_EQ(LogLines("Segmentation: Medium interstitial unit was not loaded").size(), 1u);
    // The counter went up although this instance's own interstitial loaded, so it does not tell
    // how often its own unit failed.
    EXPECT_EQ(Instance(0)->interstitialRetryAttempt, 1);
    // The medium line keeps its two blanks.
    EXPECT_NE(
        LogLines("Segmentation: Medium interstitial unit was not loaded")[0].find("Interstitial,  no fill"),
        std::string::npos);

    EXPECT_TRUE(LogLines("Segmentation: Default rewarded video unit was not loaded").empty());
    EXPECT_EQ(LogLines("Segmentation: Medium rewarded video unit was not loaded").size(), 1u);
    // The rewarded counter stays at zero because the failing unit belongs to the other instance.
    EXPECT_EQ(Instance(0)->rewardedRetryAttempt, 0);
}

TEST_F(ApplovinManagerTest, TwoSegmentsRemoveTheThirdInstance) {
    snip::Resources::Register<QorvelSDKSettings>(kSettingsResourcePath, settings = AdsSettings(2));
    StartSdk();
    // Checked before time advances: three entries exist at the start, so the null found later
    // means the instance was removed, not that it was missing from the beginning.
    ASSERT_EQ(AdvertisementManager::applovinInstances.size(), 3u);
    // Long enough for segment 1, which starts at 5 s, to finish its load, and for the third
    // instance to have given itself away with a loading line.
    AdvanceSeconds(12.0);
    EXPECT_NE(Instance(0), nullptr);
    EXPECT_NE(Instance(1), nullptr);
    EXPECT_EQ(Instance(2), nullptr) << "the high instance has no segment and is gone";
    EXPECT_TRUE(AdvertisementManager::interstitialAdInfos[1].has_value());
    EXPECT_FALSE(AdvertisementManager::interstitialAdInfos[2].has_value());
    EXPECT_TRUE(LogLines("Segmentation: Loading high").empty());
    EXPECT_FALSE(log.Contains(snip::LogLevel::Error, "index"));
}

TEST_F(ApplovinManagerTest, StartsInOrderWithPrivacyFlagsAndOneUserId) {
    StartSdk();
    snip::AdsService& ads = Ads();
    // Only the length is compared, so the test does not depend on how the id is made up.
    EXPECT_EQ(ads.UserId().size(), 64u);
    EXPECT_EQ(ads.Privacy().hasUserConsent, true);
    EXPECT_EQ(ads.Privacy().isAgeRestrictedUser, false);
    EXPECT_EQ(ads.Privacy().doNotSell, true);
    ASSERT_TRUE(RunUntilLoaded());
    // Three instances share one service, so its start must be logged once and not once per
    // instance.
    EXPECT_EQ(log.Count("MAX SDK Initialized"), 1);
    // Segment 0 leaves retries to the service; the others switch the service's own retries off.
    EXPECT_EQ(ads.UnitExtraParameters(InterstitialUnit(0))->size(), 0u);
    for (int i : {1, 2})
        for (const std::string& unit : {InterstitialUnit(i), RewardedUnit(i)}) {
            // The lookup gives a pointer that is null when the key is absent, hence the fatal
            // check before it is read.
            const std::string* v =
                snip::FindAdParameter(*ads.UnitExtraParameters(unit), "disable_auto_retries");
            ASSERT_NE(v, nullptr) << unit;
            EXPECT_EQ(*v, "true");
        }
    // Only segment 0 makes a banner; segment 1's banner unit is taken but never created.
    EXPECT_NE(ads.Banner(BannerUnit(0)), nullptr);
    // A null result is how the service shows that no banner was created for the unit, as opposed
    // to one that exists but is hidden.
    EXPECT_EQ(ads.Banner(BannerUnit(1)), nullptr);
    EXPECT_EQ(ads.Banner(BannerUnit(0))->backgroundColor, snip::Color::Black());
}

// With bidding on, each unit's first load waits for a bid and passes it on to the ad service;
// later loads go straight to the service. The settings object is changed in place here, so it does
// not need registering again.
TEST_F(ApplovinManagerTest, BiddingAssistsOnlyTheFirstLoads) {
    settings->Amazon = true;
    settings->amazonAndroidAppId = "test-amazon-app";
    settings->AmazonAndroidInterstitialSlotID = "slot-int";
    settings->AmazonAndroidRewardedVideoSlotID = "slot-rv";
    settings->AmazonAndroidBannerSlotID = "slot-banner";
    // Rules out random bid errors, so the outcome count and the attached responses come out the
    // same on each run.
    snip::ServiceSettings::Set("bidding", "error_rate", 0.0);
    StartSdk();
    ASSERT_TRUE(RunUntilLoaded());
    auto& bidding = world->GetSystem<snip::BiddingService>();
    EXPECT_EQ(bidding.MediationNetwork(), "MAX");
    // Two full-screen requests per segment and the banner's, each answered once.
    ASSERT_EQ(bidding.Outcomes().size(), 7u);
    // Sizes are checked by format rather than by position, since the order in which the bids are
    // answered is not fixed here.
    for (const auto& outcome : bidding.Outcomes()) {
        if (outcome.request.format == snip::BidFormat::Video) {
            EXPECT_EQ(outcome.request.width, 320);
            EXPECT_EQ(outcome.request.height, 480);
        }
        if (outcome.request.format == snip::BidFormat::Banner) {
            EXPECT_EQ(outcome.request.width, 320) << "a phone asks for the small banner";
            EXPECT_EQ(outcome.request.height, 50);
        }
    }
    // The last segment's unit carries the bid response, which shows that the answer reached the
    // load request and was not merely recorded.
    EXPECT_NE(snip::FindAdParameter(*Ads().LocalExtraParameters(InterstitialUnit(2)), "amazon_ad_response"),
              nullptr);
    EXPECT_EQ(Ads().Banner(BannerUnit(0))->placement, "MY_BANNER_PLACEMENT");
    // The first loads went through the bid, without the segment's loading line.
    EXPECT_TRUE(LogLines("Segmentation: Loading").empty());

    // Showing and closing the ad is what triggers a reload, the first load in this test that takes
    // the path without a bid.
    Instance(0)->ShowInterstitial(nullptr, nullptr, nullptr, nullptr, "Unknown");
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Interstitial dismissed"); }, 20.0));
    EXPECT_EQ(bidding.Outcomes().size(), 7u) << "a reload asks no bid";
    // The loading line now appears once, which tells the plain reload apart from the first loads
    // that wrote none.
    EXPECT_EQ(LogLines("Segmentation: Loading default interstitial").size(), 1u);
}

// ---------------------------------------------------------------- showing

TEST_F(ApplovinManagerTest, ClosedGateCallsOnlyTheFailureCallback) {
    // A refused interstitial still counts as a request but not as filled or shown, and neither
    // start nor finish may run.
    StartSdk();
    ASSERT_TRUE(RunUntilLoaded());
    // The flag follows the timer when a frame runs, so a Tick is needed between setting the timer
    // and reading the flag.
    AdvertisementManager::SetInterstitialTimer(30.0);
    Tick();
    ASSERT_FALSE(AdvertisementManager::IsCanShowInterstital);
    std::vector<std::string> calls;
    AdvertisementManager::ShowInterstitial([&] { calls.push_back("start"); },
                                           [&] { calls.push_back("finish"); },
                                           [&] { calls.push_back("failed"); });
    // Ten seconds stay well inside the 30 s timer, so the gate remains closed while any late
    // callback gets time to appear.
    AdvanceSeconds(10.0);
    EXPECT_EQ(calls, std::vector<std::string>{"failed"});
    EXPECT_EQ(Ads().CurrentAd(), nullptr);
    EXPECT_EQ(Recorder().Count("firebase", "interstitialCalled"), 1u);
    EXPECT_EQ(Recorder().Count("firebase", "interstitialFilled"), 0u);
    EXPECT_EQ(log.Count("is CanShow Interstital - False"), 1);
    EXPECT_EQ(AdvertisementManager::adsLevelInfoModel.interstitialCalled, 1);
    EXPECT_EQ(AdvertisementManager::adsLevelInfoModel.interstitialsShow, 0);
}

// For an interstitial with a reward, start runs inside the show call, and finish and reward run at
// the close, in that order. Rewarded videos use a different order: there the reward comes before
// the finish.
TEST_F(ApplovinManagerTest, InterstitialRewardRunsAtTheCloseAfterTheFinish) {
    // A large value makes the later timer check clear: only a close that applies the cooldown can
    // bring the timer near 45.
    RemoteConfigValues::cooldown_between_INTs = 45.0;
    StartSdk();
    ASSERT_TRUE(RunUntilLoaded());
    ASSERT_TRUE(AdvertisementManager::IsCanShowInterstital);
    std::vector<std::string> calls;
    Instance(0)->ShowInterstitial([&] { calls.push_back("start"); }, [&] { calls.push_back("finish"); },
                                  [&] { calls.push_back("failed"); }, [&] { calls.push_back("reward"); },
                                  "double_money");
    // No frame has run since the show call, so the start callback is called directly from it.
    EXPECT_EQ(calls, std::vector<std::string>{"start"});
    EXPECT_TRUE(PlaytimeCalculator::isOnFocusFromAds);
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Interstitial dismissed"); }, 20.0));
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "finish", "reward"}));
    EXPECT_FALSE(PlaytimeCalculator::isOnFocusFromAds);
    // The finish list is shared through the manager and must be emptied once it has run; otherwise
    // the next close would call these callbacks again.
    EXPECT_TRUE(AdvertisementManager::advertisementManager->OnFinishAdEventHandler.empty());

    const AdsLevelInfoModel& model = AdvertisementManager::adsLevelInfoModel;
    EXPECT_EQ(model.interstitialCalled, 0) << "a named request is not an unnamed one";
    EXPECT_EQ(model.interstitialsShow, 1);
    EXPECT_EQ(model.interstitialsComplete, 1);
    // A named request leaves an entry in the rewarded list even though the ad shown is an
    // interstitial.
    ASSERT_EQ(model.rewardedVideoData.size(), 1u);
    EXPECT_EQ(model.rewardedVideoData[0].rewardedVideoName, "double_money");
    EXPECT_EQ(model.rewardedVideoData[0].rewardedVideoCalled, 1);
    // The cooldown closes the gate for the next interstitial.
    Tick();
    // The timer starts at 45 and counts down, so after a frame or so it is slightly below 45.
    // Comparing with 44 allows for that.
    EXPECT_GT(AdvertisementManager::InterstitialTimer, 44.0);
    EXPECT_FALSE(AdvertisementManager::IsCanShowInterstital);
    EXPECT_EQ(Recorder().Count("firebase", "interstitialClosed"), 1u);
    EXPECT_TRUE(RunUntil([] { return AdvertisementManager::interstitialAdInfos[0].has_value(); }, 5.0))
        << "the closed unit reloads";
}

// The ad is shown from segment 1 while three instances listen. The log shows that each one hears
// the events, whereas the callbacks, the record and the analytics events must count once.
TEST_F(ApplovinManagerTest, RewardedVideoCountsAndGrantsOnceAcrossInstances) {
    RemoteConfigValues::cooldown_after_RVs = 20.0;
    StartSdk();
    ASSERT_TRUE(RunUntilLoaded());
    std::vector<std::string> calls;
    Instance(1)->ShowRewardedAd([&] { calls.push_back("start"); }, [&] { calls.push_back("finish"); },
                                [&] { calls.push_back("failed"); }, [&] { calls.push_back("reward"); },
                                "skip_level");
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Rewarded ad dismissed"); }, 30.0));
    // The reward is granted while the ad is still open, so it precedes the finish, which belongs
    // to the close.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "reward", "finish"}));
    // Every instance hears the reward; the success callback runs once.
    EXPECT_EQ(log.Count("Rewarded ad received reward"), 3);
    EXPECT_EQ(log.Count("Rewarded ad displayed"), 3);
    // Reading through at() throws on an empty list, so a missing record fails the test instead of
    // reading past the end.
    const RewardedVideoData& record = AdvertisementManager::adsLevelInfoModel.rewardedVideoData.at(0);
    EXPECT_EQ(record.rewardedVideoName, "skip_level");
    EXPECT_EQ(record.rewardedVideoCalled, 1);
    EXPECT_EQ(record.rewardedVideoShow, 1);
    EXPECT_EQ(record.rewardedVideoComplete, 1);
    EXPECT_EQ(Recorder().Count("firebase", "rewardedCall"), 1u);
    EXPECT_EQ(Recorder().Count("firebase", "rewardedFilled"), 1u);
    Tick();
    // The cooldown after a rewarded video also goes into the interstitial timer: 20 s less the
    // frames since the close.
    EXPECT_GT(AdvertisementManager::InterstitialTimer, 19.0);
}

// The show is asked for straight after the start, before a load has been answered. The failure
// callback must run inside the call itself, since no frame follows before the check.
TEST_F(ApplovinManagerTest, RewardedNotReadyFailsAtOnce) {
    StartSdk();
    std::vector<std::string> calls;
    Instance(0)->ShowRewardedAd([&] { calls.push_back("start"); }, nullptr,
                                [&] { calls.push_back("failed"); }, nullptr, "revive");
    EXPECT_EQ(calls, std::vector<std::string>{"failed"});
    EXPECT_TRUE(log.Contains("Rewarded Ad not ready"));
    // The request is recorded before readiness matters, so it counts as called while the shown
    // count stays at zero.
    EXPECT_EQ(AdvertisementManager::adsLevelInfoModel.rewardedVideoData.at(0).rewardedVideoCalled, 1);
    EXPECT_EQ(AdvertisementManager::adsLevelInfoModel.rewardedVideoData.at(0).rewardedVideoShow, 0);
}

// A failed display clears the focus flag but leaves the finish callback in the shared list. The
// next successful close runs it together with its own.
TEST_F(ApplovinManagerTest, DisplayFailureKeepsTheFinishCallbacksForTheNextClose) {
    StartSdk();
    ASSERT_TRUE(RunUntilLoaded());
    // Set after loading, so the load succeeds and the failure comes at the display step.
    snip::ServiceSettings::Set("ads", "player", "fail_display");
    // The callbacks hold this variable by reference and the first one outlives its own show in the
    // shared list, so it must stay alive until the second close.
    int finished = 0;
    Instance(0)->ShowInterstitial(
        nullptr, [&] { ++finished; }, nullptr, nullptr, "Unknown");
    ASSERT_TRUE(RunUntil(
        [&] { return log.Contains("Interstitial failed to display with error code: AdDisplayFailed"); },
        5.0));
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(PlaytimeCalculator::isOnFocusFromAds);
    EXPECT_EQ(AdvertisementManager::advertisementManager->OnFinishAdEventHandler.size(), 1u);

    snip::ServiceSettings::Set("ads", "player", "watch");
    ASSERT_TRUE(RunUntil(
        [] {
            // Both views are required before the next show: the manager's slot must hold an ad and
            // the service must report the unit ready.
            return AdvertisementManager::interstitialAdInfos[0].has_value() &&
                   snip::AdsService::Current()->IsReady(InterstitialUnit(0));
        },
        5.0));
    // Adding 10 instead of 1 makes the sum tell which callbacks ran: 1 is the old one alone, 10
    // the new one alone, 11 each of them once, and 12 the old one twice.
    Instance(0)->ShowInterstitial(
        nullptr, [&] { finished += 10; }, nullptr, nullptr, "Unknown");
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Interstitial dismissed"); }, 20.0));
    EXPECT_EQ(finished, 11) << "both finish callbacks ran at the close";
}

TEST_F(ApplovinManagerTest, BannerShowsWhenAskedAndReportsItsState) {
    StartSdk();
    // Loading and showing are separate steps for a banner, so the test waits for the load before
    // it asks for the banner.
    ASSERT_TRUE(RunUntil([&] { return Instance(0)->isBannerLoaded; }, 10.0));
    EXPECT_TRUE(log.Contains("Banner ad loaded"));
    AdvertisementManager::ShowBanner();
    // The manager's flag and the service's visible state are checked as a pair, here and after
    // hiding, so the two cannot drift apart unnoticed.
    EXPECT_TRUE(AdvertisementManager::IsBannerActive);
    EXPECT_TRUE(Ads().Banner(BannerUnit(0))->visible);
    ASSERT_TRUE(RunUntil([&] { return log.Contains("------Banner payment is: "); }, 5.0));
    EXPECT_TRUE(log.Contains("Banner ad revenue paid"));
    AdvertisementManager::HideBanner();
    EXPECT_FALSE(AdvertisementManager::IsBannerActive);
    EXPECT_FALSE(Ads().Banner(BannerUnit(0))->visible);
}

// ---------------------------------------------------------------- paid impressions

struct ImpressionCase {
    const char* name;
    bool firebase;
    bool adjustAdvanced;
};

class PaidImpressionTest : public SdkTest, public ::testing::WithParamInterface<ImpressionCase> {};

// One paid interstitial is sent through each combination of the Firebase and advanced Adjust
// switches. Facebook is on in all of them and acts as proof that the paid event arrived, even when
// both other services must stay silent.
TEST_P(PaidImpressionTest, ReachesTheSwitchedOnServices) {
    const ImpressionCase c = GetParam();
    // This replaces the fixture's object instead of changing it, so the new one has to be
    // registered before StartSdk.
    settings = AdsSettings(1);
    settings->Facebook = true;
    settings->Firebase = c.firebase;
    settings->AdjustAdvanced = c.adjustAdvanced;
    snip::Resources::Register<QorvelSDKSettings>(kSettingsResourcePath, settings);
    SetUnit(InterstitialUnit(0), "revenue", 0.0025);
    // With a single network in the list, the reported ad source can be predicted.
    SetUnit(InterstitialUnit(0), "networks", nlohmann::json::array({"Network A"}));
    StartSdk();
    ASSERT_TRUE(RunUntilLoaded());
    AdvertisementManager::ShowInterstitial(nullptr, nullptr, nullptr);
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Interstitial revenue paid"); }, 5.0));

    snip::AnalyticsRecorder& r = Recorder();
    const auto facebook = r.Find("facebook", "INTER");
    ASSERT_EQ(facebook.size(), 1u);
    EXPECT_EQ(facebook[0]->kind, "app_event");
    // Compared at float precision: 0.0025 stored as a float and widened again is not equal to the
    // double 0.0025.
    EXPECT_FLOAT_EQ(static_cast<float>(*facebook[0]->value), 0.0025f);
    EXPECT_TRUE(facebook[0]->params.empty());

    ASSERT_EQ(r.Count("firebase", "ad_impression"), c.firebase ? 1u : 0u);
    EXPECT_EQ(r.Count("firebase", "custom_ad_impressions"), c.firebase ? 1u : 0u);
    if (c.firebase) {
        const auto* e = r.Last("firebase", "ad_impression");
        // The order counts as well as the content, because the loop below compares position by
        // position.
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"ad_platform", "Applovin"}, {"ad_unit_name", InterstitialUnit(0)},
            {"ad_format", "INTER"},      {"ad_source", "Network A"},
            {"currency", "USD"},         {"value", "0.0025"}};
        ASSERT_EQ(e->params.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(e->params[i].name, expected[i].first);
            EXPECT_EQ(AnalyticsText(e->params[i].value), expected[i].second);
        }
        // The text comparison above would also accept the string "0.0025"; this makes sure that
        // the value is sent as a number.
        EXPECT_TRUE(std::holds_alternative<double>(e->params[5].value));
    }

    const auto revenue = r.Find("adjust", "applovin_max_sdk");
    ASSERT_EQ(revenue.size(), c.adjustAdvanced ? 1u : 0u);
    if (c.adjustAdvanced) {
        EXPECT_EQ(revenue[0]->kind, "ad_revenue");
        ASSERT_EQ(revenue[0]->params.size(), 2u);
        EXPECT_EQ(revenue[0]->params[0].name, "ad_type");
        EXPECT_EQ(AnalyticsText(revenue[0]->params[0].value), "Interstitial");
        EXPECT_EQ(revenue[0]->params[1].name, "seg_type");
        EXPECT_EQ(AnalyticsText(revenue[0]->params[1].value), "Interstitial");
        EXPECT_EQ(AnalyticsText(*revenue[0]->Field("currency")), "USD");
        // The ad type is kept from the show until the Adjust report uses it up. With Adjust off
        // nothing empties it, so the other branch still finds "Interstitial".
        EXPECT_TRUE(AdvertisementManager::segmenationAdType.empty()) << "reported once, then emptied";
    } else {
        EXPECT_EQ(AdvertisementManager::segmenationAdType, "Interstitial");
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, PaidImpressionTest,
                         ::testing::Values(ImpressionCase{"FirebaseAndAdjustOff", false, false},
                                           ImpressionCase{"FirebaseOnly", true, false},
                                           ImpressionCase{"AdjustOnly", false, true},
                                           ImpressionCase{"Both", true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace Qorvel::test
