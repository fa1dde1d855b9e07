// The ad facade over the real orchestrator and one mediation segment: what a rewarded request's
// caller hears for each way an ad can end, the UI manager's no-ad notice, callbacks left behind by
// ads that never showed, the volume after a close, interstitials and the banner.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/ui_manager.h"
#include "monetisation/real_ads_manager.h"
#include "tests/monetisation/monetisation_fixture.h"

namespace snipwell::test {
namespace {

using Qorvel::test::BannerUnit;
using Qorvel::test::InterstitialUnit;
using Qorvel::test::RewardedUnit;
using Calls = std::vector<bool>;

class RealAdsManagerTest : public MonetisationTest {
  protected:
    void SetUp() override {
        MonetisationTest::SetUp();
        settings->monetizationSegmentation.resize(1);
        snip::ServiceSettings::Set("ads", "rewarded_duration", 2.0);
        snip::ServiceSettings::Set("ads", "interstitial_duration", 1.0);
        // The game scene's UI manager, whose no-ad notice shows on its overlay.
        world->BeginBuild();
        ui = MakeComponent<UIManager>("UIManager");
        ui->NoAdPopup = static_cast<snip::RectTransform*>(
            world->CreateGameObjectWith<snip::RectTransform>("NoAdPopup")->transform());
        ui->overlay = MakeComponent<snip::Canvas>("Overlay");
        ui->overlay->SetEnabled(false);
        world->EndBuild();
    }

    /// Segment 0's units pay these; the orchestrator serves a rewarded request with the better one.
    void StartAds(double rewardedRevenue, double interstitialRevenue) {
        SetUnit(RewardedUnit(0), "revenue", rewardedRevenue);
        SetUnit(InterstitialUnit(0), "revenue", interstitialRevenue);
        StartSdk();
        ads = MakeComponent<RealAdsManager>("RealAdsManager");
    }

    void SetPlayer(snip::AdPlayerBehaviour behaviour, double closeAfter = 3.0) {
        snip::AdPlayer player;
        player.behaviour = behaviour;
        player.closeAfter = closeAfter;
        Ads().SetPlayer(player);
    }

    /// A screen's rewarded request; what its callback hears lands in `into`. A no-ad notice it
    /// brings up is counted in `popups` and put away.
    void Request(Calls& into) {
        ads->ShowRewardAd("game_complete_screen", [&into](bool rewarded) { into.push_back(rewarded); });
        snip::Canvas* overlay = ui ? ui->overlay.Get() : nullptr;
        if (overlay && overlay->enabled()) {
            ++popups;
            overlay->SetEnabled(false);
        }
    }

    /// Runs until the full-screen ad on screen has gone, and a little longer for late callbacks.
    void RunPastTheClose() {
        ASSERT_NE(Ads().CurrentAd(), nullptr) << "an ad was expected on screen";
        ASSERT_TRUE(RunUntil([this] { return Ads().CurrentAd() == nullptr; }, 10.0));
        AdvanceSeconds(1.0);
    }

    RealAdsManager* ads = nullptr;
    snip::Handle<UIManager> ui;
    int popups = 0;
};

struct Ending {
    const char* name;
    double rewardedRevenue;
    double interstitialRevenue;
    snip::AdPlayerBehaviour player;
    /// What the caller hears.
    Calls heard;
    bool rewardNotified;

    friend void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }
};

class RewardedEndingTest : public RealAdsManagerTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(RewardedEndingTest, CallerHearsOnceAtTheCloseAndTheVolumeIsFullAgain) {
    const Ending c = GetParam();
    StartAds(c.rewardedRevenue, c.interstitialRevenue);
    ASSERT_TRUE(RunUntilLoaded());
    SetPlayer(c.player, 0.5);
    snip::AudioListener::SetVolume(0.2f);

    Calls heard;
    Request(heard);
    EXPECT_TRUE(ads->IsRewardVideoCalled);
    EXPECT_TRUE(heard.empty()) << "nothing before the close";
    RunPastTheClose();

    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(snip::AudioListener::volume(), 1.0f);
    EXPECT_FALSE(ads->Callback);
    EXPECT_FALSE(ads->IsRewardVideoCalled);
    EXPECT_EQ(log.Contains("Reward : VideoRewarded"), c.rewardNotified);
    EXPECT_EQ(popups, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RewardedEndingTest,
    ::testing::Values(
        Ending{"WatchedToTheEnd", 0.004, 0.001, snip::AdPlayerBehaviour::Watch, {true}, true},
        Ending{"ClosedEarly", 0.004, 0.001, snip::AdPlayerBehaviour::CloseEarly, {false}, false},
        // An interstitial grants the reward at its close (its reward handler runs right behind
        // its close handler), however long it was watched.
        Ending{"ServedByABetterPayingInterstitial", 0.001, 0.004, snip::AdPlayerBehaviour::Watch, {true}, true},
        Ending{"ServedByAnInterstitialClosedEarly", 0.001, 0.004, snip::AdPlayerBehaviour::CloseEarly, {true}, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RealAdsManagerTest, AnInterstitialsRewardPaysItsOwnCloseAndNotTheNextCaller) {
    StartAds(0.004, 0.006);
    ASSERT_TRUE(RunUntilLoaded());
    Calls first;
    Request(first);
    ASSERT_EQ(Ads().CurrentAd()->format, snip::AdFormat::Interstitial);
    // Its reload pays less, so the next request gets the rewarded video.
    SetUnit(InterstitialUnit(0), "revenue", 0.001);
    RunPastTheClose();
    EXPECT_EQ(first, Calls{true});
    EXPECT_FALSE(ads->IsReward) << "nothing of it is left for the next request";
    AdvanceSeconds(2.0);

    SetPlayer(snip::AdPlayerBehaviour::CloseEarly, 0.5);
    Calls second;
    Request(second);
    ASSERT_EQ(Ads().CurrentAd()->format, snip::AdFormat::Rewarded);
    RunPastTheClose();
    EXPECT_EQ(second, Calls{false});
    EXPECT_EQ(first, Calls{true});
}

// An interstitial that never displayed leaves its close and reward handlers queued in the SDK;
// they run at the next close, of the next request's video, which was closed early: that request
// hears false, and the earlier one nothing.
TEST_F(RealAdsManagerTest, HandlersLeftByAFailedInterstitialDoNotPayALaterRequest) {
    StartAds(0.004, 0.006);
    ASSERT_TRUE(RunUntilLoaded());
    SetPlayer(snip::AdPlayerBehaviour::FailDisplay);
    SetUnit(InterstitialUnit(0), "revenue", 0.001);
    Calls first;
    Request(first);
    ASSERT_EQ(Ads().CurrentAd()->format, snip::AdFormat::Interstitial);
    ASSERT_TRUE(RunUntil([] { return Qorvel::AdvertisementManager::interstitialAdInfos[0] &&
                                      Qorvel::AdvertisementManager::interstitialAdInfos[0]->revenue < 0.002; },
                         10.0));

    SetPlayer(snip::AdPlayerBehaviour::CloseEarly, 0.5);
    Calls second;
    Request(second);
    ASSERT_EQ(Ads().CurrentAd()->format, snip::AdFormat::Rewarded);
    RunPastTheClose();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, Calls{false});
    EXPECT_FALSE(ads->IsReward);
}

TEST_F(RealAdsManagerTest, NoVideoReadyRaisesTheHookAndNeverCallsBack) {
    SetUnit(RewardedUnit(0), "fill", 0.0);
    StartSdk();
    ads = MakeComponent<RealAdsManager>("RealAdsManager");
    AdvanceSeconds(4.0);
    ASSERT_TRUE(Qorvel::AdvertisementManager::interstitialAdInfos[0].has_value());

    Calls heard;
    Request(heard);
    EXPECT_EQ(popups, 1);
    EXPECT_FALSE(ads->IsRewardVideoCalled);
    EXPECT_FALSE(ads->Callback);
    EXPECT_EQ(Ads().CurrentAd(), nullptr) << "the interstitial that is loaded is not shown instead";
    AdvanceSeconds(10.0);
    EXPECT_TRUE(heard.empty());

    // A scene without a UI manager still does nothing, and says why.
    world->Destroy(ui->gameObject());
    Tick();
    Request(heard);
    EXPECT_TRUE(log.Contains(snip::LogLevel::Warning, "there is no UI manager to say so"));
    EXPECT_TRUE(heard.empty());
}

TEST_F(RealAdsManagerTest, SecondRequestAfterAFailedShowKeepsOnlyTheSecondCallback) {
    StartAds(0.004, 0.001);
    ASSERT_TRUE(RunUntilLoaded());
    SetPlayer(snip::AdPlayerBehaviour::FailDisplay);
    Calls first;
    Request(first);
    // The failed show leaves the facade's close handler queued; the unit loads again meanwhile.
    ASSERT_TRUE(RunUntil([] { return Qorvel::AdvertisementManager::IsRewardedAdReady(); }, 10.0));
    EXPECT_TRUE(ads->IsRewardVideoCalled);

    SetPlayer(snip::AdPlayerBehaviour::Watch);
    Calls second;
    Request(second);
    RunPastTheClose();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, Calls{true});
}

TEST_F(RealAdsManagerTest, NoVideoReadyDropsACallbackLeftByAFailedShow) {
    StartAds(0.004, 0.001);
    ASSERT_TRUE(RunUntilLoaded());
    SetPlayer(snip::AdPlayerBehaviour::FailDisplay);
    Calls first;
    Request(first);
    // The reload after the failure finds nothing.
    SetUnit(RewardedUnit(0), "fill", 0.0);
    AdvanceSeconds(2.0);
    ASSERT_FALSE(Qorvel::AdvertisementManager::IsRewardedAdReady());
    Calls second;
    Request(second);
    EXPECT_EQ(popups, 1);

    // The next close of any full-screen ad runs the close handler the failed show left queued.
    SetPlayer(snip::AdPlayerBehaviour::Watch);
    snip::AudioListener::SetVolume(0.5f);
    ads->ShowInterstitial();
    RunPastTheClose();
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(snip::AudioListener::volume(), 1.0f);
}

TEST_F(RealAdsManagerTest, BannerAtStartAndInterstitialsWithoutCallbacks) {
    StartAds(0.002, 0.002);
    EXPECT_EQ(RealAdsManager::Instance.Get(), ads) << "set when the facade is created";
    ASSERT_TRUE(RunUntilLoaded());
    const snip::BannerView* banner = Ads().Banner(BannerUnit(0));
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->visible);
    EXPECT_EQ(banner->position, snip::BannerPosition::BottomCenter);
    ads->HideBannerAds();
    EXPECT_FALSE(Ads().Banner(BannerUnit(0))->visible);
    ads->DisplayBannerAds();
    EXPECT_TRUE(Ads().Banner(BannerUnit(0))->visible);

    ads->ShowInterstitial();
    ASSERT_NE(Ads().CurrentAd(), nullptr);
    EXPECT_EQ(Ads().CurrentAd()->adUnitIdentifier, InterstitialUnit(0));
    EXPECT_FALSE(ads->IsRewardVideoCalled);
    RunPastTheClose();

    world->Destroy(ads->gameObject());
    Tick();
    EXPECT_FALSE(RealAdsManager::Instance);
}

}  // namespace
}  // namespace snipwell::test
