#pragma once
// The game's only door to advertising, one per game scene. Screens ask it for a rewarded video
// with a completion callback, the level-end screen for interstitials, and it keeps the banner up.
// It turns the SDK orchestrator's close and reward notifications into one boolean for the caller:
// the callback runs once per shown ad, at its close, with true when the ad paid out. A rewarded
// video rewards before it closes. An interstitial that serves a rewarded request (it paid more)
// grants the reward at its close: the SDK runs its reward handler right behind its close handler,
// so a close without a reward waits for the rest of that close (until this frame's Update) before
// it answers false. When no rewarded video is ready, the UI manager shows its no-ad popup
// (UIManager::Instance's ShowNoAdPopup; without one a warning) and the caller's callback never
// runs. This class draws nothing itself. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace snipwell {

class RealAdsManager : public snip::Behaviour {
  public:
    /// The live facade, set when the component is created; none once it is destroyed.
    static inline snip::Handle<RealAdsManager> Instance;

    /// Designer switch; not read.
    bool TestAdsEnabled = false;
    /// The pending caller's completion callback; empty when none waits.
    std::function<void(bool)> Callback;
    /// A rewarded request is in flight (cleared by the reward or the close).
    bool IsRewardVideoCalled = false;
    /// The reward notification arrived for the current request.
    bool IsReward = false;

    /// Asks for a rewarded video; `call` hears at the close whether the reward was earned. With
    /// no video ready (segment 0), the UI manager's no-ad popup shows, any stored callback is
    /// dropped and `call` is never called. A new request replaces a stored callback that never completed.
    /// `placement` is accepted for the callers' sake and not used.
    void ShowRewardAd(const std::string& placement, std::function<void(bool)> call);
    /// Asks for an interstitial; whether one shows is the SDK's pacing and fill, the game is not told.
    void ShowInterstitial();
    /// Shows the banner of segment 0 at the bottom centre.
    void ShowBannerAds();
    void HideBannerAds();
    /// The same as ShowBannerAds.
    void DisplayBannerAds();

    /// No facade (test fixtures).
    static void ResetStatics();

    void Awake() override;
    void Start() override;
    /// Answers a close that no reward followed: false.
    void Update() override;
    void OnDestroy() override;

  private:
    void OnRewardVideoRewarded(uint64_t forRequest);
    void OnRewardVideoClosed(uint64_t forRequest);
    void Answer(bool rewarded);

    /// Numbers the rewarded requests: the handlers of a request whose ad never showed stay queued
    /// in the SDK and must not answer a later request.
    uint64_t request = 0;
    /// The request that closed without its reward yet, and its caller; an interstitial's reward
    /// follows in the same close.
    uint64_t closedRequest = 0;
    std::function<void(bool)> closedCall;
};

}  // namespace snipwell
