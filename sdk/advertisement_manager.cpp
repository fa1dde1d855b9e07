/*
 * Picks which loaded ad answers a request. Per-segment slots hold the latest AdInfo; a show call
 * gathers them as candidates, Choose takes the highest revenue, and the matching ApplovinManager
 * is handed the callbacks and does the showing. Awake loads the settings and collects the
 * instances, which a routine then initializes one after another, while Update runs the countdown
 * that opens the interstitial gate. The slots, the instance list and the gate are static, so the
 * show calls need no orchestrator object.
 */
#include "sdk/advertisement_manager.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/services/ads_service.h"
#include "sdk/applovin_manager.h"
#include "sdk/monetization_segmentation_logs.h"
#include "sdk/remote_config_values.h"
#include "sdk/sdk_remote_config_loader.h"

namespace Qorvel {
namespace {

/// One ad that could be shown, with the words that stand for its unit in the summary.
struct Candidate {
    const std::optional<snip::AdInfo>* info = nullptr;
    std::string unitLabel;
};

/// The earliest candidate paying strictly more than everything before it; -1 when none holds an ad.
int Choose(const std::vector<Candidate>& candidates) {
    double best = AdvertisementManager::kNoRevenue;
    int choice = -1;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const auto& info = *candidates[i].info;
        // Strictly greater keeps the earlier candidate on a tie. With revenues 0.02, none, 0.05,
        // 0.05 the choice goes to 0, skips 1, moves to 2 and stays there, because 0.05 does not
        // beat 0.05.
        if (info && info->revenue > best) {
            best = info->revenue;
            choice = static_cast<int>(i);
        }
    }
    return choice;
}

std::string Summary(const std::vector<Candidate>& candidates, int choice, const char* choiceLine) {
    std::string text = "Segmentation: Started  \n";
    for (size_t i = 0; i < candidates.size(); ++i) {
        const auto& info = *candidates[i].info;
        // The log counts from 1 while `choice` counts from 0, so choice 3 is printed as AD 4 here
        // and in the closing line.
        const std::string number = std::to_string(i + 1);
        if (info)
            text += "Segmentation: AD " + number + ", Network: " + info->networkName +
                    ", AdUnit: " + candidates[i].unitLabel + ", Revenue: " + FormatNumber(info->revenue) +
                    "  \n";
        else
            text += "Segmentation: AD: " + number + " has no fill \n";
    }
    if (choice >= 0) {
        text += choiceLine;
        text += "Segmentation: Showing the choice - AD: " + std::to_string(choice + 1) + " \n";
    }
    return text;
}

/// The instance of segment `index`, or null when there is none (any more).
ApplovinManager* InstanceAt(size_t index) {
    if (index >= AdvertisementManager::applovinInstances.size()) return nullptr;
    return AdvertisementManager::applovinInstances[index].Get();
}

// Asks the ads service about the first instance's own unit and does not look at the AdInfo slots.
// Any missing link, from the settings to the ads service, gives false.
bool UnitReady(bool rewarded) {
    const auto& s = AdvertisementManager::settings;
    if (!s || !s->Applovin || s->monetizationSegmentation.empty()) return false;
    ApplovinManager* first = InstanceAt(0);
    if (!first) return false;
    auto* ads = first->gameObject()->world()->FindSystem<snip::AdsService>();
    return ads && ads->IsReady(rewarded ? first->rewardedAdUnitId : first->interstitialAdUnitId);
}

}  // namespace

void AdvertisementManager::ResetStatics() {
    advertisementManager = nullptr;
    applovinInstances.clear();
    // Both lists keep kSegments entries, filled with empty values: ShowInterstitial indexes every
    // slot without checking the size.
    interstitialAdInfos.assign(kSegments, std::nullopt);
    RVAdInfos.assign(kSegments, std::nullopt);
    adsLevelInfoModel = AdsLevelInfoModel{};
    InterstitialTimer = 0.0;
    IsBannerActive = false;
    IsCanShowInterstital = false;
    segmenationAdType.clear();
    isInterstitialTimer = true;
    settings = nullptr;
}

void AdvertisementManager::Awake() {
    snip::Log::Info("Segmentation: App is open");
    advertisementManager = this;
    settings = QorvelSDKSettings::Load();
    // The handler writes only static state and so captures no pointer to this object. Arriving
    // remote values replace whatever is left of the countdown.
    remoteValues = SdkRemoteConfigLoader::OnRemoteConfigValuesReceived.Subscribe(
        [] { InterstitialTimer = RemoteConfigValues::int_grace_time; });
    if (!settings->Applovin) {
        gameObject()->world()->Destroy(gameObject());
        return;
    }
    // The list is process-wide and may still hold handles from an earlier orchestrator; they have
    // to go before the new instances take their indices.
    applovinInstances.clear();
    for (ApplovinManager* instance : gameObject()->GetComponentsInChildren<ApplovinManager>())
        applovinInstances.emplace_back(instance);
    StartRoutine(IeInitializeInstances());
}

void AdvertisementManager::OnDestroy() {
    remoteValues.Disconnect();
    // Only the orchestrator that is still registered clears the handle, so destroying an older one
    // does not unregister its successor.
    if (advertisementManager.Get() == this) advertisementManager = nullptr;
}

snip::Routine AdvertisementManager::IeInitializeInstances() {
    snip::Log::Info("Segmentation: Session start");
    // Copied: an instance that finds no segment for itself is destroyed inside Initialize.
    const std::vector<snip::Handle<ApplovinManager>> instances = applovinInstances;
    for (const auto& handle : instances) {
        // The handle is resolved after the previous wait, as an instance may have disappeared
        // meanwhile. Three instances start at about 0, 5 and 10 seconds.
        if (ApplovinManager* instance = handle.Get()) instance->Initialize();
        // Instances come up one by one so their first loads do not all hit the network at once.
        co_await snip::Wait(5.0f);
    }
}

// The gate opens one frame after the countdown runs out: from 0.5 with frames of 0.2 the timer
// goes 0.3, 0.1, -0.1 with the gate closed, and the fourth call opens it. While the timer is
// paused, both the remaining time and the gate keep their last values.
void AdvertisementManager::Update() {
    if (!isInterstitialTimer) return;
    if (InterstitialTimer <= 0.0) {
        IsCanShowInterstital = true;
    } else {
        InterstitialTimer -= static_cast<double>(gameObject()->world()->DeltaTime());
        IsCanShowInterstital = false;
    }
}

void AdvertisementManager::ShowInterstitial(AdCallback OnStartAdEvent, AdCallback OnFinishAdEvent,
                                            AdCallback OnFailedAdEvent) {
    std::vector<Candidate> candidates;
    for (int slot = 0; slot < kSegments; ++slot)
        candidates.push_back(
            {&interstitialAdInfos[static_cast<size_t>(slot)], UnitLabel(slot, AdType::Interstitial)});
    // One candidate per slot, so the chosen index is also the segment and the index into
    // applovinInstances.
    const int choice = Choose(candidates);
    if (choice >= 0) {
        if (ApplovinManager* instance = InstanceAt(static_cast<size_t>(choice)))
            instance->ShowInterstitial(std::move(OnStartAdEvent), std::move(OnFinishAdEvent),
                                       std::move(OnFailedAdEvent), nullptr, "Unknown");
        else if (OnFailedAdEvent)
            OnFailedAdEvent();
    }
    snip::Log::Info(Summary(candidates, choice, "Segmentation: Choice is... \n"));
    segmenationAdType = "Interstitial";
}

void AdvertisementManager::ShowRewardedAd(AdCallback OnStartAdEvent, AdCallback OnFinishAdEvent,
                                          AdCallback OnFailedAdEvent,
                                          AdCallback OnFinishRewardedVideoWithSuccessEvent,
                                          std::string videoName) {
    // Interstitials compete too: whichever full-screen ad pays most serves the request.
    std::vector<Candidate> candidates;
    // Each segment adds two candidates, interstitial first: slot n lands at index 2n and its video
    // at 2n + 1, so choice 3 is segment 1's video. If both formats of a segment pay the same, the
    // interstitial wins.
    for (size_t slot = 0; slot < interstitialAdInfos.size(); ++slot) {
        const int segment = static_cast<int>(slot);
        candidates.push_back({&interstitialAdInfos[slot], UnitLabel(segment, AdType::Interstitial)});
        const std::optional<snip::AdInfo>* rv = slot < RVAdInfos.size() ? &RVAdInfos[slot] : nullptr;
        // Static because the candidate keeps its address beyond this pass of the loop.
        static const std::optional<snip::AdInfo> kEmpty;
        candidates.push_back({rv ? rv : &kEmpty, UnitLabel(segment, AdType::RewardedVideo)});
    }
    const int choice = Choose(candidates);
    if (choice < 0) {
        if (OnFailedAdEvent) OnFailedAdEvent();
    } else {
        // The index runs over two formats here and no longer equals a segment, so the instance is
        // found by comparing unit ids.
        const std::string unit = (*candidates[static_cast<size_t>(choice)].info)->adUnitIdentifier;
        // Means handed to an instance, not shown. From then on the instance reports failures
        // through OnFailedAdEvent, and the check after the loop stays silent.
        bool served = false;
        for (size_t i = 0; i < applovinInstances.size() && !served; ++i) {
            ApplovinManager* instance = InstanceAt(i);
            if (!instance) continue;
            if (unit == instance->interstitialAdUnitId) {
                // The request was for a video the player asked for, so the pacing gate does not apply.
                IsCanShowInterstital = true;
                instance->ShowInterstitial(OnStartAdEvent, OnFinishAdEvent, OnFailedAdEvent,
                                           OnFinishRewardedVideoWithSuccessEvent, "Unknown");
                // Records the format that serves the request, not the one asked for.
                segmenationAdType = "Interstitial";
                served = true;
            } else if (unit == instance->rewardedAdUnitId) {
                instance->ShowRewardedAd(OnStartAdEvent, OnFinishAdEvent, OnFailedAdEvent,
                                         OnFinishRewardedVideoWithSuccessEvent, videoName);
                segmenationAdType = "RewardedVideo";
                served = true;
            }
        }
        // The ad's instance is gone: the caller still hears that nothing was shown.
        if (!served && OnFailedAdEvent) OnFailedAdEvent();
    }
    snip::Log::Info(Summary(candidates, choice, "Segmentation: Choice  is... \n"));
}

void AdvertisementManager::ShowBanner() {
    if (ApplovinManager* first = InstanceAt(0)) first->ShowBanner();
}

void AdvertisementManager::HideBanner() {
    if (ApplovinManager* first = InstanceAt(0)) first->HideBanner();
}

bool AdvertisementManager::IsInterstitialdAdReady() {
    return UnitReady(false);
}

bool AdvertisementManager::IsRewardedAdReady() {
    return UnitReady(true);
}

std::string AdvertisementManager::GenerateUserID() {
    std::string id;
    id.reserve(64);
    // The upper bound is exclusive, so the draw is 0 to 9; a drawn 7 becomes the character '7'.
    for (int i = 0; i < 64; ++i) id.push_back(static_cast<char>('0' + snip::Random::Range(0, 10)));
    return id;
}

}  // namespace Qorvel
