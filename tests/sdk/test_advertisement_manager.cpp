// The orchestrator: which segment's ad a request shows, a rewarded request served by an
// interstitial, the pacing timer and its grace time, and the readiness queries.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "tests/sdk/sdk_fixture.h"

namespace Qorvel::test {
namespace {

using Revenues = std::vector<std::optional<double>>;

class AdvertisementManagerTest : public SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        // With a single network the name in the log is predictable; the summary test expects
        // "Exchange" in each filled slot.
        snip::ServiceSettings::Set("ads", "networks", nlohmann::json::array({"Exchange"}));
    }
    /// Gives each unit its revenue, or no fill for none, and waits until every segment has answered.
    void LoadWith(const Revenues& interstitials, const Revenues& rewarded) {
        // Both lists need at least three entries, one for each segment that AdsSettings creates by
        // default.
        for (int i = 0; i < 3; ++i) {
            const auto& inter = interstitials[static_cast<size_t>(i)];
            const auto& rv = rewarded[static_cast<size_t>(i)];
            // An empty entry sets the fill to 0.0, while an entry of 0.0 sets the revenue to zero
            // and leaves the unit filling. The two cases must stay apart, because a free ad is
            // still an ad.
            SetUnit(InterstitialUnit(i), inter ? "revenue" : "fill", inter ? *inter : 0.0);
            SetUnit(RewardedUnit(i), rv ? "revenue" : "fill", rv ? *rv : 0.0);
        }
        StartSdk();
        AdvanceSeconds(12.0);  // the high segment loads at 11 s
    }
    // Gives an empty string when nothing is on screen, so the result compares directly with the
    // expected unit of a case.
    std::string Showing() const {
        const snip::ShowingAd* ad = world->GetSystem<snip::AdsService>().CurrentAd();
        return ad ? ad->adUnitIdentifier : "";
    }
};

struct InterstitialChoice {
    const char* name;
    Revenues revenues;
    /// Segment shown; -1 for none.
    int chosen;
};

class InterstitialChoiceTest : public AdvertisementManagerTest,
                               public ::testing::WithParamInterface<InterstitialChoice> {};

// The rewarded units load at the same low price in every case, so only the interstitial revenues
// vary.
TEST_P(InterstitialChoiceTest, ShowsTheBestPayingSegment) {
    const InterstitialChoice c = GetParam();
    LoadWith(c.revenues, {0.001, 0.001, 0.001});
    std::vector<std::string> calls;
    AdvertisementManager::ShowInterstitial([&] { calls.push_back("start"); },
                                           [&] { calls.push_back("finish"); },
                                           [&] { calls.push_back("failed"); });
    if (c.chosen < 0) {
        EXPECT_TRUE(calls.empty()) << "no ad anywhere: the request is dropped without a word to the caller";
        EXPECT_EQ(Showing(), "");
    } else {
        // No frame has run since the request, so start was called within it and finish is still to
        // come.
        EXPECT_EQ(calls, std::vector<std::string>{"start"});
        EXPECT_EQ(Showing(), InterstitialUnit(c.chosen));
        // The log counts slots from 1: segment 2 appears as "AD: 3".
        EXPECT_NE(
            log.Text().find("Segmentation: Showing the choice - AD: " + std::to_string(c.chosen + 1) + " \n"),
            std::string::npos);
    }
    // Checked outside the branch because the type is set even when no ad could be shown.
    EXPECT_EQ(AdvertisementManager::segmenationAdType, "Interstitial");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialChoiceTest,
    ::testing::Values(InterstitialChoice{"HighBeatsDefault", {0.002, std::nullopt, 0.004}, 2},
                      InterstitialChoice{"TieGoesToTheLowerSlot", {0.003, 0.003, std::nullopt}, 0},
                      InterstitialChoice{"TieBetweenMediumAndHigh", {0.001, 0.005, 0.005}, 1},
                      InterstitialChoice{"ZeroBeatsNothing", {std::nullopt, 0.0, std::nullopt}, 1},
                      InterstitialChoice{"NoFillAnywhere", {std::nullopt, std::nullopt, std::nullopt}, -1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdvertisementManagerTest, SummaryNamesEverySlotAndTheChoice) {
    LoadWith({0.002, std::nullopt, 0.004}, {0.001, 0.001, 0.001});
    // Drops the lines from start and loading, leaving only what this request writes.
    log.Clear();
    AdvertisementManager::ShowInterstitial(nullptr, nullptr, nullptr);
    // The summary is matched as one piece, including the spaces before each line end, so a change
    // to its wording or spacing breaks this test.
    EXPECT_TRUE(log.Contains(
        "Segmentation: Started  \n"
        "Segmentation: AD 1, Network: Exchange, AdUnit: default interstitial unit, Revenue: 0.002  \n"
        "Segmentation: AD: 2 has no fill \n"
        "Segmentation: AD 3, Network: Exchange, AdUnit: high interstitial unit, Revenue: 0.004  \n"
        "Segmentation: Choice is... \n"
        "Segmentation: Showing the choice - AD: 3 \n"));
}

struct RewardedChoice {
    const char* name;
    Revenues interstitials;
    Revenues rewarded;
    /// The unit shown; empty for none.
    std::string shown;
};

class RewardedChoiceTest : public AdvertisementManagerTest,
                           public ::testing::WithParamInterface<RewardedChoice> {};

// All six units compete on revenue, and the caller passes the same callbacks whichever format
// wins.
TEST_P(RewardedChoiceTest, InterstitialsCompeteForRewardedRequests) {
    const RewardedChoice c = GetParam();
    LoadWith(c.interstitials, c.rewarded);
    std::vector<std::string> calls;
    AdvertisementManager::ShowRewardedAd(
        [&] { calls.push_back("start"); }, [&] { calls.push_back("finish"); },
        [&] { calls.push_back("failed"); }, [&] { calls.push_back("reward"); }, "double_money");
    EXPECT_EQ(Showing(), c.shown);
    // With nothing loaded a rewarded request calls failed at once, whereas an interstitial request
    // in the same position stays silent.
    EXPECT_EQ(calls, std::vector<std::string>{c.shown.empty() ? "failed" : "start"});
    // The inequality works as an exclusive or: the choice line must be present when a unit is
    // shown and absent when none is. This text has two spaces after "Choice", the interstitial
    // summary has one.
    EXPECT_TRUE(log.Contains("Segmentation: Choice  is... \n") != c.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RewardedChoiceTest,
    ::testing::Values(RewardedChoice{"MediumInterstitialPaysMost",
                                     {0.002, 0.005, std::nullopt},
                                     {0.003, 0.004, std::nullopt},
                                     "int-1"},
                      RewardedChoice{"TieGoesToTheEarlierCandidate",
                                     {0.004, std::nullopt, std::nullopt},
                                     {0.004, 0.001, 0.001},
                                     "int-0"},
                      RewardedChoice{
                          "HighRewardedPaysMost", {0.001, 0.001, 0.001}, {0.002, 0.003, 0.006}, "rv-2"},
                      RewardedChoice{"NothingLoaded",
                                     {std::nullopt, std::nullopt, std::nullopt},
                                     {std::nullopt, std::nullopt, std::nullopt},
                                     ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdvertisementManagerTest, InterstitialServingARewardedRequestBypassesTheCooldownAndRewardsAtItsClose) {
    settings->Facebook = true;
    settings->AdjustAdvanced = true;
    LoadWith({0.002, 0.005, std::nullopt}, {0.003, 0.004, std::nullopt});
    // Far longer than the test runs, so the gate is still closed when the interstitial is shown.
    AdvertisementManager::SetInterstitialTimer(100.0);
    Tick();
    ASSERT_FALSE(AdvertisementManager::IsCanShowInterstital);

    std::vector<std::string> calls;
    AdvertisementManager::ShowRewardedAd(
        [&] { calls.push_back("start"); }, [&] { calls.push_back("finish"); },
        [&] { calls.push_back("failed"); }, [&] { calls.push_back("reward"); }, "double_money");
    ASSERT_EQ(Showing(), InterstitialUnit(1));
    EXPECT_EQ(AdvertisementManager::segmenationAdType, "Interstitial");
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Interstitial dismissed"); }, 20.0));
    // The reward arrives after finish, so a caller that settles its result at finish has not heard
    // of the reward yet.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "finish", "reward"}));
    // Served as an unnamed interstitial: the rewarded record is not touched.
    EXPECT_EQ(AdvertisementManager::adsLevelInfoModel.interstitialCalled, 1);
    EXPECT_TRUE(AdvertisementManager::adsLevelInfoModel.rewardedVideoData.empty());
    // Revenue is reported under the format that was shown, not the one that was requested.
    const auto* revenue = Recorder().Last("adjust", "applovin_max_sdk");
    ASSERT_NE(revenue, nullptr);
    EXPECT_EQ(snip::AnalyticsText(revenue->params.at(1).value), "Interstitial");
}

TEST_F(AdvertisementManagerTest, PacingTimerClosesTheGateUntilItRunsOut) {
    StartSdk();
    Tick();
    EXPECT_TRUE(AdvertisementManager::IsCanShowInterstital)
        << "before any remote values the gate opens at once";
    AdvertisementManager::SetInterstitialTimer(2.0);
    Tick();
    EXPECT_FALSE(AdvertisementManager::IsCanShowInterstital);
    AdvertisementManager::PauseInterstitialTimer();
    // Longer than the whole 2 s timer, so a countdown that ignored the pause would have opened the
    // gate by now.
    AdvanceSeconds(5.0);
    EXPECT_FALSE(AdvertisementManager::IsCanShowInterstital) << "a paused timer does not count down";
    AdvertisementManager::ResumeInterstitialTimer();
    // After resuming, 1.9 s of the 2 s have run and the gate is closed; the next 0.2 s bring it to
    // 2.1 s and open it.
    AdvanceSeconds(1.9);
    EXPECT_FALSE(AdvertisementManager::IsCanShowInterstital);
    AdvanceSeconds(0.2);
    EXPECT_TRUE(AdvertisementManager::IsCanShowInterstital);
}

TEST_F(AdvertisementManagerTest, GraceTimeHoldsInterstitialsBackAfterTheRemoteValuesArrive) {
    settings->Firebase = true;
    snip::ServiceSettings::Set("remote_config", "template_values", {{"int_grace_time", "30"}});
    StartSdk();
    ASSERT_TRUE(RunUntil([] { return SdkRemoteConfigLoader::OnRemoteConfigValuesReceived.HasFired(); }, 5.0));
    // The grace time is measured from the arrival of the values, not from the start of the SDK.
    const double arrived = world->TimeSeconds();
    EXPECT_EQ(RemoteConfigValues::int_grace_time, 30.0);
    // An ad must be loaded first, or the refusal below could come from an empty slot instead of
    // the grace time.
    ASSERT_TRUE(RunUntil([] { return AdvertisementManager::interstitialAdInfos[0].has_value(); }, 5.0));

    // Subtracting the present time lands on 29 s after arrival however long the ad took to load.
    // The later step of 1.5 s reaches about 30.5 s, just past the 30 s grace.
    AdvanceSeconds(arrived + 29.0 - world->TimeSeconds());
    int failed = 0;
    AdvertisementManager::ShowInterstitial(nullptr, nullptr, [&] { ++failed; });
    // A request held back by the grace time calls failed, unlike one that finds no ad in any slot.
    EXPECT_EQ(failed, 1) << "inside the grace time";
    EXPECT_EQ(Showing(), "");
    AdvanceSeconds(1.5);
    AdvertisementManager::ShowInterstitial(nullptr, nullptr, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Showing(), InterstitialUnit(0));
}

TEST_F(AdvertisementManagerTest, ReadinessLooksAtSegmentZeroOnly) {
    SetUnit(InterstitialUnit(0), "fill", 0.0);
    StartSdk();
    EXPECT_FALSE(AdvertisementManager::IsInterstitialdAdReady());
    AdvanceSeconds(12.0);
    EXPECT_TRUE(AdvertisementManager::interstitialAdInfos[1].has_value());
    EXPECT_FALSE(AdvertisementManager::IsInterstitialdAdReady()) << "medium and high do not count";
    EXPECT_TRUE(AdvertisementManager::IsRewardedAdReady());
    // The switch is read at query time, so turning it off changes the answer without a restart.
    settings->Applovin = false;
    EXPECT_FALSE(AdvertisementManager::IsRewardedAdReady());
}

// The static queries and requests must still work with no orchestrator in the world: readiness is
// false and a rewarded request calls failed, with the other handlers null.
TEST_F(AdvertisementManagerTest, AdsSwitchedOffRemoveTheOrchestratorWithItsInstances) {
    settings->Applovin = false;
    StartSdk();
    Tick();
    EXPECT_FALSE(objects.advertisementManager);
    EXPECT_FALSE(AdvertisementManager::advertisementManager);
    EXPECT_TRUE(world->FindObjectsOfType<ApplovinManager>(true).empty());
    EXPECT_FALSE(AdvertisementManager::IsInterstitialdAdReady());
    std::vector<std::string> calls;
    AdvertisementManager::ShowRewardedAd(
        nullptr, nullptr, [&] { calls.push_back("failed"); }, nullptr, "x");
    EXPECT_EQ(calls, std::vector<std::string>{"failed"});
    // Gives a delayed start time to show itself; the ad service must still be uninitialised.
    AdvanceSeconds(10.0);
    EXPECT_FALSE(world->GetSystem<snip::AdsService>().IsInitialized());
}

TEST(GenerateUserID, SixtyFourDigitsFromTheSeededGenerator) {
    snip::Random::InitState(7);
    const std::string a = AdvertisementManager::GenerateUserID();
    const std::string b = AdvertisementManager::GenerateUserID();
    // The same seed replays the sequence, so the first id comes back as a, while b differs because
    // it was drawn further along.
    snip::Random::InitState(7);
    EXPECT_EQ(AdvertisementManager::GenerateUserID(), a);
    EXPECT_NE(a, b);
    ASSERT_EQ(a.size(), 64u);
    for (char ch : a) EXPECT_TRUE(ch >= '0' && ch <= '9');
}

}  // namespace
}  // namespace Qorvel::test
