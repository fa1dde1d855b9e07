#pragma once
// The SDK's one entry point for ads. It owns up to three mediation instances, one per revenue
// segment (0 default, 1 medium, 2 high), each loading its own interstitial and rewarded units.
// Asked for an ad, it compares the estimated revenue of what the segments hold and shows the best
// (ties go to the lower slot); a rewarded request may be served by an interstitial that pays more.
// It also runs the interstitial pacing timer and keeps the per-level ad counters.
//
// The shared state is process-wide, as the game and the instances reach it without references;
// ResetStatics puts it back for tests. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/services/ads_types.h"
#include "sdk/ads_level_info_model.h"
#include "sdk/qorvel_sdk_settings.h"

namespace Qorvel {

class ApplovinManager;

/// A parameterless callback of an ad show; empty means none.
using AdCallback = std::function<void()>;

class AdvertisementManager : public snip::Behaviour {
  public:
    /// Slots per list: one per segment.
    static constexpr int kSegments = 3;
    /// Revenue every candidate has to beat; any real ad (even one paying 0) does.
    static constexpr double kNoRevenue = -10.0;

    // ---- shared state ----
    /// The live orchestrator; none before start-up and after ads were switched off.
    static inline snip::Handle<AdvertisementManager> advertisementManager;
    /// The active instances under the orchestrator, in hierarchy order (index = segment).
    static inline std::vector<snip::Handle<ApplovinManager>> applovinInstances;
    /// The latest loaded interstitial per segment; empty until that segment loaded one.
    static inline std::vector<std::optional<snip::AdInfo>> interstitialAdInfos =
        std::vector<std::optional<snip::AdInfo>>(kSegments);
    /// The latest loaded rewarded video per segment.
    static inline std::vector<std::optional<snip::AdInfo>> RVAdInfos =
        std::vector<std::optional<snip::AdInfo>>(kSegments);
    static inline AdsLevelInfoModel adsLevelInfoModel;
    /// Seconds before an interstitial may show again.
    static inline double InterstitialTimer = 0.0;
    static inline bool IsBannerActive = false;
    /// The pacing gate the instances read before showing an interstitial.
    static inline bool IsCanShowInterstital = false;
    /// Format of the last show, reported with the next paid impression and then emptied.
    static inline std::string segmenationAdType;
    /// The pacing timer runs while true.
    static inline bool isInterstitialTimer = true;
    static inline std::shared_ptr<QorvelSDKSettings> settings;

    // ---- per orchestrator ----
    /// Run, then cleared, when a full-screen ad closes.
    std::vector<AdCallback> OnFinishAdEventHandler;
    /// Run, then cleared, when a reward is granted.
    AdCallback OnFinishRewardedVideoWithSuccessEventHandler;

    // ---- the game's calls ----
    /// Shows the best-paying interstitial; nothing (no callback) when no segment holds one.
    static void ShowInterstitial(AdCallback OnStartAdEvent, AdCallback OnFinishAdEvent,
                                 AdCallback OnFailedAdEvent);
    /// Shows the best-paying full-screen ad of either format; OnFailedAdEvent when none is loaded.
    static void ShowRewardedAd(AdCallback OnStartAdEvent, AdCallback OnFinishAdEvent,
                               AdCallback OnFailedAdEvent, AdCallback OnFinishRewardedVideoWithSuccessEvent,
                               std::string videoName);
    /// Banner of segment 0.
    static void ShowBanner();
    static void HideBanner();
    /// Ads on, a segment configured and segment 0's unit ready.
    static bool IsInterstitialdAdReady();
    static bool IsRewardedAdReady();
    static void SetInterstitialTimer(double seconds) { InterstitialTimer = seconds; }
    static void PauseInterstitialTimer() { isInterstitialTimer = false; }
    static void ResumeInterstitialTimer() { isInterstitialTimer = true; }
    static void SetIsBannerActive(bool flag) { IsBannerActive = flag; }
    /// 64 decimal digits, each drawn uniformly from 0-9 (snip::Random).
    static std::string GenerateUserID();

    /// The shared state back to its start values (tests).
    static void ResetStatics();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    snip::Routine IeInitializeInstances();
    snip::ScopedConnection<> remoteValues;
};

}  // namespace Qorvel
