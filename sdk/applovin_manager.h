#pragma once
// One revenue segment's ad units on the mediation service: one interstitial, one rewarded video
// and (segment 0) a banner, optionally preceded by a header-bidding request. It loads and reloads
// its units with up to three delayed retries, publishes what it loaded to the orchestrator's
// slot `instanceIndex`, shows its units when the orchestrator asks, reports every paid impression
// to the analytics and attribution services and keeps the per-level ad counters.
//
// Every instance hears every callback of the mediation service. Most handlers look only at this
// instance's own units; the interstitial load failure and the reward, displayed and clicked
// handlers run for any unit, in every instance. Unit ids, keys and slot ids are never logged.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/services/ads_types.h"
#include "sdk/advertisement_manager.h"
#include "sdk/monetization_segmentation_logs.h"
#include "sdk/qorvel_sdk_settings.h"

namespace snip {
class AdsService;
}

namespace Qorvel {

class ApplovinManager : public snip::Behaviour {
  public:
    /// The orchestrator that owns this instance (set in the scene).
    snip::Handle<AdvertisementManager> advertisementManager;
    /// Segment 0 default, 1 medium, 2 high (set in the scene).
    int32_t instanceIndex = 0;
    std::string maxSdkKey;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    bool isBannerLoaded = false;
    std::string amazonAppId;
    std::string amazonInterstitialSlotID;
    std::string amazonRewardedVideoSlotID;
    std::string amazonBannerSlotID;
    /// Name given to the last rewarded show.
    std::string lastRewardedVideoName;
    /// Consecutive load failures since the last success.
    int32_t interstitialRetryAttempt = 0;
    int32_t rewardedRetryAttempt = 0;
    int32_t maxRetryAttempt = 3;
    std::shared_ptr<QorvelSDKSettings> settings;
    /// True until the first bidding-assisted load of that format.
    bool IsInterstitialsFirstLoad = true;
    bool IsRewardedFirstLoad = true;

    /// Takes the units of segment `instanceIndex` and starts the mediation formats; called by the
    /// orchestrator's start-up. An instance without a segment in the settings destroys itself.
    void Initialize();

    /// Shows the interstitial when it is ready and the pacing gate is open, else OnFailedAdEvent.
    /// The finish and reward callbacks run, in that order, when it closes. `adName` "Unknown" counts
    /// as an unnamed request; another name counts as a call of that rewarded-video record.
    void ShowInterstitial(AdCallback OnStartAdEvent, AdCallback OnFinishAdEvent, AdCallback OnFailedAdEvent,
                          AdCallback OnFinishRewardedVideoWithSuccessEvent, std::string adName);
    /// Shows the rewarded video when it is ready, else OnFailedAdEvent.
    void ShowRewardedAd(AdCallback OnStartAdEvent, AdCallback OnFinishAdEvent, AdCallback OnFailedAdEvent,
                        AdCallback OnFinishRewardedVideoWithSuccessEvent, std::string videoName);
    void ShowBanner();
    void HideBanner();
    /// Logs the segment's loading line and asks the mediation service for the unit.
    void LoadInterstitial();
    void LoadRewardedAd();

    void OnDestroy() override;

  private:
    snip::World& World() const;
    snip::AdsService& Ads() const;
    AdvertisementManager* Orchestrator() const;
    /// Runs `fn` on this instance while it still exists (service answers may come after it is gone).
    template <typename... Args>
    std::function<void(Args...)> Bound(void (ApplovinManager::*fn)(Args...));

    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void LoadInterstitialWithBid();
    void LoadRewardedWithBid();
    void OnSdkInitialized();

    void OnInterstitialLoaded(const std::string& unit, const snip::AdInfo& info);
    void OnInterstitialLoadFailed(const std::string& unit, const snip::AdError& error);
    void OnInterstitialDisplayFailed(const std::string& unit, const snip::AdError& error,
                                     const snip::AdInfo& info);
    void OnInterstitialHidden(const std::string& unit, const snip::AdInfo& info);
    void OnInterstitialRevenuePaid(const std::string& unit, const snip::AdInfo& info);
    void OnRewardedLoaded(const std::string& unit, const snip::AdInfo& info);
    void OnRewardedLoadFailed(const std::string& unit, const snip::AdError& error);
    void OnRewardedDisplayed(const std::string& unit, const snip::AdInfo& info);
    void OnRewardedDisplayFailed(const std::string& unit, const snip::AdError& error,
                                 const snip::AdInfo& info);
    void OnRewardedClicked(const std::string& unit, const snip::AdInfo& info);
    void OnRewardedHidden(const std::string& unit, const snip::AdInfo& info);
    void OnRewardedReceivedReward(const std::string& unit, const snip::AdReward& reward,
                                  const snip::AdInfo& info);
    void OnRewardedRevenuePaid(const std::string& unit, const snip::AdInfo& info);
    void OnBannerLoaded(const std::string& unit, const snip::AdInfo& info);
    void OnBannerLoadFailed(const std::string& unit, const snip::AdError& error);
    void OnBannerClicked(const std::string& unit, const snip::AdInfo& info);
    void OnBannerRevenuePaid(const std::string& unit, const snip::AdInfo& info);

    void Published(std::vector<std::optional<snip::AdInfo>>& slots, const snip::AdInfo& info) const;
    void LogEvent(const std::string& eventName) const;
    bool OwnUnit(const std::string& unit) const;
    void ReportRevenue(const std::string& unit, const snip::AdInfo& info);
    void CreateBanner(const std::string& placement);
    void RunFinishHandlers();

    /// Removes this instance's handlers from the mediation service.
    std::vector<std::function<void()>> disconnects;
    bool initialized = false;
    bool bannerCreated = false;
    /// ShowBanner came while the banner was still waiting for its bid; shown once it exists.
    bool bannerShowPending = false;
};

}  // namespace Qorvel
