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
    if (Instance.Get() == this) Instance = nullptr;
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
    // The orchestrator keeps these until the ad closes, which may come after this scene is gone.
    snip::Handle<RealAdsManager> self(this);
    AdvertisementManager::ShowRewardedAd(
        nullptr,
        [self] {
            if (RealAdsManager* ads = self.Get())
                ads->OnRewardVideoClosed();
            else
                snip::AudioListener::SetVolume(1.0f);
        },
        nullptr,
        [self] {
            if (RealAdsManager* ads = self.Get()) ads->OnRewardVideoRewarded();
        },
        "Unknown");
}

void RealAdsManager::OnRewardVideoRewarded() {
    snip::Log::Info("Reward : VideoRewarded");
    IsRewardVideoCalled = false;
    IsReward = true;
}

void RealAdsManager::OnRewardVideoClosed() {
    // Taken out before the call, so a caller that asks for the next video from its callback keeps
    // that request's callback.
    std::function<void(bool)> call = std::move(Callback);
    Callback = nullptr;
    const bool rewarded = IsReward;
    IsReward = false;
    snip::AudioListener::SetVolume(1.0f);
    IsRewardVideoCalled = false;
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
