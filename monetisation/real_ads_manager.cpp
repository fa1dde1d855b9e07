#include "monetisation/real_ads_manager.h"

#include <utility>

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "game/ui_manager.h"
#include "sdk/advertisement_manager.h"

namespace snipwell {

using Qorvel::AdvertisementManager;

void RealAdsManager::ResetStatics() {
    Instance = nullptr;
}

void RealAdsManager::Awake() {
    Instance = this;
}

void RealAdsManager::Start() {
    ShowBannerAds();
}

void RealAdsManager::OnDestroy() {
    // Clears only its own registration, so a manager that has already taken over Instance stays
    // registered.
    if (Instance.Get() == this) Instance = nullptr;
}

void RealAdsManager::Update() {
    // Nothing followed the close in its frame, so the ad closed without paying.
    if (closedCall) Answer(false);
}

void RealAdsManager::ShowRewardAd(const std::string& /*placement*/, std::function<void(bool)> call) {
    IsReward = false;
    if (!AdvertisementManager::IsRewardedAdReady()) {
        Callback = nullptr;
        if (UIManager* ui = UIManager::Instance.Get())
            ui->ShowNoAdPopup();
        else
            snip::Log::Warning(
                "RealAdsManager: no rewarded video is ready and there is no UI manager to say so");
        return;
    }
    Callback = std::move(call);
    IsRewardVideoCalled = true;
    const uint64_t id = ++request;
    // The orchestrator keeps these until the ad closes, which may come after this scene is gone.
    snip::Handle<RealAdsManager> self(this);
    AdvertisementManager::ShowRewardedAd(
        nullptr,
        [self, id] {
            if (RealAdsManager* ads = self.Get())
                ads->OnRewardVideoClosed(id);
            else
                snip::AudioListener::SetVolume(1.0f);
        },
        nullptr,
        [self, id] {
            if (RealAdsManager* ads = self.Get()) ads->OnRewardVideoRewarded(id);
        },
        "Unknown");
}

void RealAdsManager::OnRewardVideoRewarded(uint64_t forRequest) {
    if (forRequest == closedRequest) {
        // An interstitial that served the request grants its reward right behind its close.
        if (!closedCall) return;
        snip::Log::Info("Reward : VideoRewarded");
        Answer(true);
        return;
    }
    // A request whose ad never showed left this behind; it pays nobody.
    if (forRequest != request) return;
    snip::Log::Info("Reward : VideoRewarded");
    IsRewardVideoCalled = false;
    IsReward = true;
}

void RealAdsManager::OnRewardVideoClosed(uint64_t forRequest) {
    snip::AudioListener::SetVolume(1.0f);
    if (forRequest != request) return;
    // Taken out before the call, so a caller that asks for the next video from its callback keeps
    // that request's callback.
    std::function<void(bool)> call = std::move(Callback);
    Callback = nullptr;
    const bool rewarded = IsReward;
    IsReward = false;
    IsRewardVideoCalled = false;
    if (closedCall) Answer(false);
    closedRequest = forRequest;
    if (rewarded) {
        if (call) call(true);
        return;
    }
    // The answer waits for the rest of this close: an interstitial's reward comes next.
    closedCall = std::move(call);
}

void RealAdsManager::Answer(bool rewarded) {
    std::function<void(bool)> call = std::move(closedCall);
    closedCall = nullptr;
    if (call) call(rewarded);
}

void RealAdsManager::ShowInterstitial() {
    AdvertisementManager::ShowInterstitial(nullptr, nullptr, nullptr);
}

void RealAdsManager::ShowBannerAds() {
    AdvertisementManager::ShowBanner();
}

void RealAdsManager::HideBannerAds() {
    AdvertisementManager::HideBanner();
}

void RealAdsManager::DisplayBannerAds() {
    ShowBannerAds();
}

}  // namespace snipwell
