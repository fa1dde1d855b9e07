/*
 * Takes one segment's ad units through their whole cycle: set up from the settings, load, show,
 * close and load again. Initialize must come first, because it fills in the settings and unit ids
 * and subscribes to the mediation events that drive the rest; segment 0 also waits for the SDK's
 * ready event before its first loads. A load puts its result in the process-wide slot of this
 * segment, and a show leaves the caller's callbacks on the orchestrator, where the handler for the
 * close or the reward picks them up. The pacing timer and the level counters are shared by all
 * instances, so a change here affects the other segments too.
 */
#include "sdk/applovin_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/services/ads_service.h"
#include "engine/services/analytics_adjust.h"
#include "engine/services/analytics_facebook.h"
#include "engine/services/analytics_firebase.h"
#include "engine/services/bidding_service.h"
#include "sdk/playtime_calculator.h"
#include "sdk/remote_config_values.h"
#include "sdk/waterfall_log.h"

namespace Qorvel {
namespace {

// ShowInterstitial compares names with this exact spelling, so any other text, even in different
// case, counts as a named request.
constexpr const char* kUnnamed = "Unknown";

/// Adds `handler` to `event` and remembers how to take it off again.
template <typename... Args, typename Handler>
void Connect(std::vector<std::function<void()>>& disconnects, snip::Event<Args...>& event, Handler handler) {
    // The token is kept because a std::function cannot be compared with another, so the handler
    // could not be found again by its value.
    const snip::EventToken token = event.Add(std::move(handler));
    // The lambda holds the event by reference, so it has to run while the service owning the event
    // still exists.
    disconnects.push_back([&event, token] { event.Remove(token); });
}

// Tablets get the leaderboard banner; anything with a phone's long aspect the small one.
bool IsTablet() {
    // The floor of 1 keeps a screen that reports a size of 0 from causing a division by zero
    // below.
    const float w = static_cast<float>(std::max(snip::Screen::width(), 1));
    const float h = static_cast<float>(std::max(snip::Screen::height(), 1));
    // Long side over short side, so turning the device changes nothing. 2048x1536 gives 1.33 and
    // counts as a tablet, 1920x1080 gives 1.78 and does not; exactly 1.5 counts as a phone.
    return std::max(w, h) / std::min(w, h) < 1.5f;
}

// Callers may leave out a callback, and calling an empty std::function would throw
// std::bad_function_call.
void Call(const AdCallback& fn) {
    if (fn) fn();
}

}  // namespace

// Args is deduced from the member function's own signature, so reference parameters stay
// references and the unit id and ad info are not copied on their way through the wrapper.
template <typename... Args>
std::function<void(Args...)> ApplovinManager::Bound(void (ApplovinManager::*fn)(Args...)) {
    snip::Handle<ApplovinManager> self(this);
    return [self, fn](Args... args) {
        // The handle is resolved at each call, not when the wrapper is made, so an event that
        // arrives after the instance is gone does nothing instead of using a dangling pointer.
        if (ApplovinManager* m = self.Get()) (m->*fn)(args...);
    };
}

snip::World& ApplovinManager::World() const {
    return *gameObject()->world();
}

snip::AdsService& ApplovinManager::Ads() const {
    return World().GetSystem<snip::AdsService>();
}

// The handle set in the scene wins and the process-wide one is the fallback. Both can be empty, so
// callers have to check for null.
AdvertisementManager* ApplovinManager::Orchestrator() const {
    if (AdvertisementManager* own = advertisementManager.Get()) return own;
    return AdvertisementManager::advertisementManager.Get();
}

void ApplovinManager::OnDestroy() {
    // Without this the service's events would keep one dead wrapper for each handler this instance
    // had added. Clearing the list afterwards makes a second call do nothing.
    for (auto& disconnect : disconnects) disconnect();
    disconnects.clear();
}

// ---------------------------------------------------------------- initialisation

void ApplovinManager::Initialize() {
    // A second run would connect every handler again, and each event would then be handled twice.
    // The flag is set before the checks below, so an instance that was turned away is not tried
    // again either.
    if (initialized) return;
    initialized = true;
    // The orchestrator's shared settings are preferred; loading them here covers an instance that
    // is initialised before those are set.
    settings = AdvertisementManager::settings ? AdvertisementManager::settings : QorvelSDKSettings::Load();
    const auto segments = static_cast<int64_t>(settings->monetizationSegmentation.size());
    // The index has to be 0 to 2 and the settings need an entry for it. With two segments
    // configured, index 1 stays (2 < 2 is false) and index 2 is removed (2 < 3).
    if (instanceIndex < 0 || instanceIndex >= AdvertisementManager::kSegments ||
        segments < instanceIndex + 1) {
        // Only an impossible index is an error. A valid index without a configured segment is an
        // ordinary setup with fewer segments, so that instance goes without a message.
        if (instanceIndex < 0 || instanceIndex >= AdvertisementManager::kSegments)
            snip::Log::Error("Segmentation: an ad instance has index " + std::to_string(instanceIndex) +
                             "; only 0 to 2 exist, so it is removed");
        // This happens before anything is connected or loaded, so the instance leaves no handlers
        // behind.
        World().Destroy(gameObject());
        return;
    }
    maxSdkKey = settings->maxSDKKey;
    if (settings->Amazon) {
        amazonAppId = settings->amazonAndroidAppId;
        amazonInterstitialSlotID = settings->AmazonAndroidInterstitialSlotID;
        amazonRewardedVideoSlotID = settings->AmazonAndroidRewardedVideoSlotID;
        amazonBannerSlotID = settings->AmazonAndroidBannerSlotID;
        auto& bidding = World().GetSystem<snip::BiddingService>();
        // The bidding service belongs to the world and is shared by the instances, so the first
        // one to get here starts it and the later ones skip the call.
        if (!bidding.IsInitialized()) bidding.Initialize(amazonAppId);
        bidding.SetMediationNetwork("MAX");
    }
    const MonetizationSegmentation& segment =
        settings->monetizationSegmentation[static_cast<size_t>(instanceIndex)];
    interstitialAdUnitId = segment.applovinInterstitialAndroidAdUnit;
    rewardedAdUnitId = segment.applovinRewardedVideoAndroidAdUnit;
    // Segment 2 keeps an empty banner id, which the banner methods read as having no banner.
    if (instanceIndex != 2) bannerAdUnitId = segment.applovinBannerAndroidAdUnit;

    snip::AdsService& ads = Ads();
    ads.SetHasUserConsent(true);
    ads.SetIsAgeRestrictedUser(false);
    ads.SetDoNotSell(true);

    if (instanceIndex == 0) {
        // Connected before Initialize below, so the ready event is caught even if the service
        // raises it during that call. A lambda stands in for Bound because OnSdkInitialized takes
        // no parameter while the event passes the configuration.
        Connect(disconnects, ads.OnSdkInitializedEvent,
                [self = snip::Handle<ApplovinManager>(this)](const snip::SdkConfiguration&) {
                    if (ApplovinManager* m = self.Get()) m->OnSdkInitialized();
                });
        // A fresh id every session: the player is not tracked across sessions by it.
        ads.SetUserId(AdvertisementManager::GenerateUserID());
        ads.Initialize(maxSdkKey);
    } else {
        InitializeInterstitialAds();
        InitializeRewardedAds();
        // The other segments' waterfalls are retried by this code, not by the service as well.
        ads.SetUnitExtraParameter(interstitialAdUnitId, "disable_auto_retries", "true");
        ads.SetUnitExtraParameter(rewardedAdUnitId, "disable_auto_retries", "true");
    }
}

// Only segment 0 is connected to this event, so its loads and its banner start here, while the
// other segments start theirs directly in Initialize.
void ApplovinManager::OnSdkInitialized() {
    snip::Log::Info("MAX SDK Initialized");
    InitializeInterstitialAds();
    InitializeRewardedAds();
    if (instanceIndex == 0) InitializeBannerAds();
}

// Meant to run once per instance, as each call adds another full set of handlers. They are
// connected before the load, so even an immediate answer finds them in place.
void ApplovinManager::InitializeInterstitialAds() {
    snip::FullscreenAdCallbacks& c = Ads().interstitial;
    Connect(disconnects, c.OnAdLoadedEvent, Bound(&ApplovinManager::OnInterstitialLoaded));
    Connect(disconnects, c.OnAdLoadFailedEvent, Bound(&ApplovinManager::OnInterstitialLoadFailed));
    Connect(disconnects, c.OnAdDisplayFailedEvent, Bound(&ApplovinManager::OnInterstitialDisplayFailed));
    Connect(disconnects, c.OnAdHiddenEvent, Bound(&ApplovinManager::OnInterstitialHidden));
    Connect(disconnects, c.OnAdRevenuePaidEvent, Bound(&ApplovinManager::OnInterstitialRevenuePaid));
    if (settings->Amazon)
        LoadInterstitialWithBid();
    else
        LoadInterstitial();
}

void ApplovinManager::InitializeRewardedAds() {
    snip::FullscreenAdCallbacks& c = Ads().rewarded;
    Connect(disconnects, c.OnAdLoadedEvent, Bound(&ApplovinManager::OnRewardedLoaded));
    Connect(disconnects, c.OnAdLoadFailedEvent, Bound(&ApplovinManager::OnRewardedLoadFailed));
    Connect(disconnects, c.OnAdDisplayedEvent, Bound(&ApplovinManager::OnRewardedDisplayed));
    Connect(disconnects, c.OnAdDisplayFailedEvent, Bound(&ApplovinManager::OnRewardedDisplayFailed));
    Connect(disconnects, c.OnAdClickedEvent, Bound(&ApplovinManager::OnRewardedClicked));
    Connect(disconnects, c.OnAdHiddenEvent, Bound(&ApplovinManager::OnRewardedHidden));
    Connect(disconnects, c.OnAdReceivedRewardEvent, Bound(&ApplovinManager::OnRewardedReceivedReward));
    Connect(disconnects, c.OnAdRevenuePaidEvent, Bound(&ApplovinManager::OnRewardedRevenuePaid));
    // With bidding on, the first load waits for the bid's answer; otherwise it goes out at once.
    if (settings->Amazon)
        LoadRewardedWithBid();
    else
        LoadRewardedAd();
}

void ApplovinManager::InitializeBannerAds() {
    snip::BannerCallbacks& c = Ads().banner;
    Connect(disconnects, c.OnAdLoadedEvent, Bound(&ApplovinManager::OnBannerLoaded));
    Connect(disconnects, c.OnAdLoadFailedEvent, Bound(&ApplovinManager::OnBannerLoadFailed));
    Connect(disconnects, c.OnAdClickedEvent, Bound(&ApplovinManager::OnBannerClicked));
    Connect(disconnects, c.OnAdRevenuePaidEvent, Bound(&ApplovinManager::OnBannerRevenuePaid));
    // Without a unit id no banner is created, bannerCreated stays false and no bid is spent on it.
    if (bannerAdUnitId.empty()) return;
    if (!settings->Amazon) {
        // No bid to wait for, so the banner is created right away and without a placement name.
        CreateBanner("");
        return;
    }
    snip::BidRequest request;
    request.slotId = amazonBannerSlotID;
    request.format = snip::BidFormat::Banner;
    // Width and height follow the same test, so the request is for 728x90 or 320x50 and never a
    // mix of the two.
    request.width = IsTablet() ? 728 : 320;
    request.height = IsTablet() ? 90 : 50;
    snip::Handle<ApplovinManager> self(this);
    World().GetSystem<snip::BiddingService>().Request(
        request,
        [self](const snip::BidResponse& bid) {
            if (ApplovinManager* m = self.Get()) {
                // The bid is attached to the unit before the banner is created, so that the
                // banner's first load can already carry it.
                m->Ads().SetLocalExtraParameter(m->bannerAdUnitId, "amazon_ad_response", bid.bid);
                m->CreateBanner("MY_BANNER_PLACEMENT");
            }
        },
        [self](const snip::BidError& error) {
            // A failed bid still leads to a banner; the mediation gets the name of the error in
            // place of a bid.
            if (ApplovinManager* m = self.Get()) {
                m->Ads().SetLocalExtraParameter(m->bannerAdUnitId, "amazon_ad_error",
                                                snip::BidErrorCodeName(error.code));
                m->CreateBanner("MY_BANNER_PLACEMENT");
            }
        });
}

void ApplovinManager::CreateBanner(const std::string& placement) {
    snip::AdsService& ads = Ads();
    ads.CreateBanner(bannerAdUnitId, snip::BannerPosition::BottomCenter, placement);
    // Set after creation in both paths, so a banner made after its bid is black too.
    ads.SetBannerBackgroundColor(bannerAdUnitId, snip::Color::Black());
    bannerCreated = true;
    // Serves a ShowBanner that came before the banner existed. The shared flag is checked as well,
    // because SetIsBannerActive can turn it off without touching this instance's pending mark.
    if (bannerShowPending) {
        bannerShowPending = false;
        if (AdvertisementManager::IsBannerActive) ads.ShowBanner(bannerAdUnitId);
    }
}

// ---------------------------------------------------------------- loading

void ApplovinManager::LoadInterstitial() {
    // The plain load, without a bid. Retries after a failure and reloads after a close come here
    // directly, so they never repeat the bidding request.
    snip::Log::Info(MonetizationSegmentationLogs::LoadingInterstitial(instanceIndex));
    Ads().LoadInterstitial(interstitialAdUnitId);
}

void ApplovinManager::LoadRewardedAd() {
    snip::Log::Info(MonetizationSegmentationLogs::LoadingRewarded(instanceIndex));
    Ads().LoadRewardedAd(rewardedAdUnitId);
}

void ApplovinManager::LoadInterstitialWithBid() {
    // Only the first call asks for a bid. The flag drops before the request is sent, so a second
    // call made while the bid is still open loads plainly instead of asking twice.
    if (!IsInterstitialsFirstLoad) {
        Ads().LoadInterstitial(interstitialAdUnitId);
        return;
    }
    IsInterstitialsFirstLoad = false;
    snip::BidRequest request;
    request.slotId = amazonInterstitialSlotID;
    request.format = snip::BidFormat::Interstitial;
    snip::Handle<ApplovinManager> self(this);
    // A bidding error never blocks the load: the mediation hears of it and loads anyway.
    World().GetSystem<snip::BiddingService>().Request(
        request,
        [self](const snip::BidResponse& bid) {
            if (ApplovinManager* m = self.Get()) {
                // The order matters: the bid has to be on the unit before the load that is meant
                // to use it.
                m->Ads().SetLocalExtraParameter(m->interstitialAdUnitId, "amazon_ad_response", bid.bid);
                m->Ads().LoadInterstitial(m->interstitialAdUnitId);
            }
        },
        [self](const snip::BidError& error) {
            if (ApplovinManager* m = self.Get()) {
                m->Ads().SetLocalExtraParameter(m->interstitialAdUnitId, "amazon_ad_error",
                                                snip::BidErrorCodeName(error.code));
                m->Ads().LoadInterstitial(m->interstitialAdUnitId);
            }
        });
}

// Works like LoadInterstitialWithBid with its own first-load flag, so each format gets one
// bid-assisted load.
void ApplovinManager::LoadRewardedWithBid() {
    if (!IsRewardedFirstLoad) {
        Ads().LoadRewardedAd(rewardedAdUnitId);
        return;
    }
    IsRewardedFirstLoad = false;
    snip::BidRequest request;
    request.slotId = amazonRewardedVideoSlotID;
    request.format = snip::BidFormat::Video;
    // The video request states a size, 320x480, which the interstitial request leaves unset.
    request.width = 320;
    request.height = 480;
    snip::Handle<ApplovinManager> self(this);
    World().GetSystem<snip::BiddingService>().Request(
        request,
        [self](const snip::BidResponse& bid) {
            if (ApplovinManager* m = self.Get()) {
                m->Ads().SetLocalExtraParameter(m->rewardedAdUnitId, "amazon_ad_response", bid.bid);
                m->Ads().LoadRewardedAd(m->rewardedAdUnitId);
            }
        },
        [self](const snip::BidError& error) {
            if (ApplovinManager* m = self.Get()) {
                m->Ads().SetLocalExtraParameter(m->rewardedAdUnitId, "amazon_ad_error",
                                                snip::BidErrorCodeName(error.code));
                m->Ads().LoadRewardedAd(m->rewardedAdUnitId);
            }
        });
}

// Overwrites the segment's slot with the newest ad. Nothing in this class empties the slot after a
// show, so an entry tells what was loaded last, not that it can still be shown; the show methods
// ask the service for that. An index outside the list is ignored and the list is not grown.
void ApplovinManager::Published(std::vector<std::optional<snip::AdInfo>>& slots,
                                const snip::AdInfo& info) const {
    if (instanceIndex >= 0 && static_cast<size_t>(instanceIndex) < slots.size())
        slots[static_cast<size_t>(instanceIndex)] = info;
}

void ApplovinManager::OnInterstitialLoaded(const std::string& unit, const snip::AdInfo& info) {
    // Each instance hears about every unit, so without this test one segment's ad would land in
    // another segment's slot.
    if (unit != interstitialAdUnitId) return;
    snip::Log::Info(MonetizationSegmentationLogs::Loaded(instanceIndex, UnitLabel(AdType::Interstitial),
                                                         AdType::Interstitial, info.networkName,
                                                         info.revenue));
    Published(AdvertisementManager::interstitialAdInfos, info);
    // A success ends the run of failures, so the next one starts again at the shortest delay with
    // all retries available.
    interstitialRetryAttempt = 0;
    if (info.waterfallInfo) LogWaterfall(*info.waterfallInfo);
}

void ApplovinManager::OnInterstitialLoadFailed(const std::string& /*unit*/, const snip::AdError& error) {
    // Reacts to every interstitial unit's failure, retrying this instance's own unit.
    if (interstitialRetryAttempt >= maxRetryAttempt) return;
    ++interstitialRetryAttempt;
    // The delay doubles with each attempt: 2, 4, then 8. The cap at exponent 6, a delay of 64,
    // takes effect only if maxRetryAttempt is raised above 6.
    const double delay = std::pow(2.0, std::min(6, interstitialRetryAttempt));
    Invoke(&ApplovinManager::LoadInterstitial, static_cast<float>(delay));
    snip::Log::Info(MonetizationSegmentationLogs::NotLoaded(instanceIndex, UnitLabel(AdType::Interstitial),
                                                            AdType::Interstitial, delay,
                                                            interstitialRetryAttempt));
    if (error.waterfallInfo) {
        LogFailedWaterfall(*error.waterfallInfo);
        PlaytimeCalculator::isOnFocusFromAds = false;
    }
}

void ApplovinManager::OnRewardedLoaded(const std::string& unit, const snip::AdInfo& info) {
    if (unit != rewardedAdUnitId) return;
    snip::Log::Info(MonetizationSegmentationLogs::Loaded(instanceIndex, UnitLabel(AdType::RewardedVideo),
                                                         AdType::RewardedVideo, info.networkName,
                                                         info.revenue));
    Published(AdvertisementManager::RVAdInfos, info);
    rewardedRetryAttempt = 0;
    if (info.waterfallInfo) LogWaterfall(*info.waterfallInfo);
}

void ApplovinManager::OnRewardedLoadFailed(const std::string& unit, const snip::AdError& error) {
    // Failures of other segments' units are dropped here, so the counter follows this instance's
    // rewarded unit alone.
    if (unit != rewardedAdUnitId) return;
    if (rewardedRetryAttempt >= maxRetryAttempt) return;
    ++rewardedRetryAttempt;
    // The same doubling as for interstitials, but with a separate counter, so trouble with one
    // format does not use up the retries of the other.
    const double delay = std::pow(2.0, std::min(6, rewardedRetryAttempt));
    Invoke(&ApplovinManager::LoadRewardedAd, static_cast<float>(delay));
    snip::Log::Info(MonetizationSegmentationLogs::NotLoaded(
        instanceIndex, UnitLabel(AdType::RewardedVideo), AdType::RewardedVideo, delay, rewardedRetryAttempt));
    if (error.waterfallInfo) {
        LogFailedWaterfall(*error.waterfallInfo);
        PlaytimeCalculator::isOnFocusFromAds = false;
    }
}

// ---------------------------------------------------------------- showing

void ApplovinManager::LogEvent(const std::string& eventName) const {
    World().GetSystem<snip::FirebaseAnalyticsService>().LogEvent(eventName);
}

void ApplovinManager::ShowInterstitial(AdCallback OnStartAdEvent, AdCallback OnFinishAdEvent,
                                       AdCallback OnFailedAdEvent,
                                       AdCallback OnFinishRewardedVideoWithSuccessEvent, std::string adName) {
    // Counted before the readiness test, so this counts requests and interstitialsShow below
    // counts ads shown. Two unnamed requests of which one finds no ad give 2 and 1.
    if (adName == kUnnamed) ++AdvertisementManager::adsLevelInfoModel.interstitialCalled;
    LogEvent("interstitialCalled");
    // Both are needed: an ad may be loaded while the cooldown still holds the gate shut, and an
    // open gate says nothing about a loaded ad.
    if (Ads().IsReady(interstitialAdUnitId) && AdvertisementManager::IsCanShowInterstital) {
        // Runs before Show, so whatever the caller does to prepare is finished before the ad is
        // requested to appear.
        Call(OnStartAdEvent);
        // The reward callback of an interstitial waits behind its finish callback, for the close.
        if (AdvertisementManager* orchestrator = Orchestrator()) {
            // Queued before Show, so a close reported during that call would already find them.
            // Empty callbacks are left out of the queue.
            if (OnFinishAdEvent) orchestrator->OnFinishAdEventHandler.push_back(std::move(OnFinishAdEvent));
            if (OnFinishRewardedVideoWithSuccessEvent)
                orchestrator->OnFinishAdEventHandler.push_back(
                    std::move(OnFinishRewardedVideoWithSuccessEvent));
        }
        Ads().Show(interstitialAdUnitId);
        ++AdvertisementManager::adsLevelInfoModel.interstitialsShow;
        PlaytimeCalculator::isOnFocusFromAds = true;
        snip::Log::Info("Showing Interstitial");
        LogEvent("interstitialFilled");
        if (adName != kUnnamed)
            ++AdvertisementManager::adsLevelInfoModel.RecordFor(adName).rewardedVideoCalled;
    } else {
        Call(OnFailedAdEvent);
    }
    snip::Log::Info(std::string("is CanShow Interstital - ") +
                    (AdvertisementManager::IsCanShowInterstital ? "True" : "False"));
}

void ApplovinManager::ShowRewardedAd(AdCallback OnStartAdEvent, AdCallback OnFinishAdEvent,
                                     AdCallback OnFailedAdEvent,
                                     AdCallback OnFinishRewardedVideoWithSuccessEvent,
                                     std::string videoName) {
    // The reward event does not carry this name, so it is kept here for OnRewardedReceivedReward
    // to find the right record.
    lastRewardedVideoName = videoName;
    LogEvent("rewardedCall");
    // Counted whether or not an ad is ready, so the gap between this and rewardedVideoShow is the
    // number of requests that found none. Three requests with one unready ad give 3 and 2.
    ++AdvertisementManager::adsLevelInfoModel.RecordFor(videoName).rewardedVideoCalled;
    if (!Ads().IsReady(rewardedAdUnitId)) {
        Call(OnFailedAdEvent);
        snip::Log::Info("Rewarded Ad not ready");
        return;
    }
    Call(OnStartAdEvent);
    if (AdvertisementManager* orchestrator = Orchestrator()) {
        if (OnFinishAdEvent) orchestrator->OnFinishAdEventHandler.push_back(std::move(OnFinishAdEvent));
        // Finish callbacks collect in a list, but the reward has a single place. It is overwritten
        // even with an empty callback, so one left from an earlier ad that gave no reward cannot
        // run for this ad.
        orchestrator->OnFinishRewardedVideoWithSuccessEventHandler =
            std::move(OnFinishRewardedVideoWithSuccessEvent);
    }
    ++AdvertisementManager::adsLevelInfoModel.RecordFor(videoName).rewardedVideoShow;
    snip::Log::Info("Showing rewarded ad");
    Ads().Show(rewardedAdUnitId);
    LogEvent("rewardedFilled");
    PlaytimeCalculator::isOnFocusFromAds = true;
}

// Shared by both formats: whichever full-screen ad closes runs everything queued so far, in the
// order it was queued, and each callback once.
void ApplovinManager::RunFinishHandlers() {
    AdvertisementManager* orchestrator = Orchestrator();
    if (!orchestrator) return;
    // Taken before running: a callback that asks for the next ad queues for that ad's close.
    std::vector<AdCallback> handlers = std::move(orchestrator->OnFinishAdEventHandler);
    orchestrator->OnFinishAdEventHandler.clear();
    // The loop walks a local list, so a callback that queues more on the orchestrator cannot
    // invalidate it.
    for (const AdCallback& fn : handlers) Call(fn);
}

void ApplovinManager::OnInterstitialHidden(const std::string& unit, const snip::AdInfo& /*info*/) {
    if (unit != interstitialAdUnitId) return;
    snip::Log::Info("Interstitial dismissed");
    // The callbacks run before the steps below, so they still see the old interstitialsComplete
    // and the timer as it was before this close.
    RunFinishHandlers();
    ++AdvertisementManager::adsLevelInfoModel.interstitialsComplete;
    LogEvent("interstitialClosed");
    // Set at the close and not at the show, so the time the ad was on screen does not use up the
    // cooldown.
    AdvertisementManager::InterstitialTimer = RemoteConfigValues::cooldown_between_INTs;
    LoadInterstitial();
    PlaytimeCalculator::isOnFocusFromAds = false;
}

void ApplovinManager::OnInterstitialDisplayFailed(const std::string& unit, const snip::AdError& error,
                                                  const snip::AdInfo& /*info*/) {
    if (unit != interstitialAdUnitId) return;
    // The finish callbacks stay queued: they run at the next close.
    snip::Log::Info(std::string("Interstitial failed to display with error code: ") +
                    snip::AdErrorCodeName(error.code));
    // Asks for a replacement at once. It does not count against the retry limit, which covers
    // failed loads only.
    LoadInterstitial();
    PlaytimeCalculator::isOnFocusFromAds = false;
}

void ApplovinManager::OnRewardedHidden(const std::string& unit, const snip::AdInfo& /*info*/) {
    if (unit != rewardedAdUnitId) return;
    snip::Log::Info("Rewarded ad dismissed");
    // The reload is requested before the callbacks run, the reverse of the order for
    // interstitials.
    LoadRewardedAd();
    RunFinishHandlers();
    // Rewarded videos have a cooldown of their own, and it replaces what was left on the timer
    // instead of adding to it: with 20 left and a value of 30, the timer stands at 30, not 50.
    AdvertisementManager::InterstitialTimer = RemoteConfigValues::cooldown_after_RVs;
    PlaytimeCalculator::isOnFocusFromAds = false;
}

void ApplovinManager::OnRewardedDisplayFailed(const std::string& unit, const snip::AdError& error,
                                              const snip::AdInfo& /*info*/) {
    if (unit != rewardedAdUnitId) return;
    snip::Log::Info(std::string("Rewarded ad failed to display with error code: ") +
                    snip::AdErrorCodeName(error.code));
    LoadRewardedAd();
}

void ApplovinManager::OnRewardedReceivedReward(const std::string& /*unit*/, const snip::AdReward& /*reward*/,
                                               const snip::AdInfo& /*info*/) {
    snip::Log::Info("Rewarded ad received reward");
    if (AdvertisementManager* orchestrator = Orchestrator()) {
        // This handler runs in every subscribed instance for the same reward. The first one takes
        // the callback and the others find nothing, so the player is rewarded once. Taking it out
        // before the call also lets the callback start a new rewarded ad without its own callback
        // being wiped.
        AdCallback success = std::move(orchestrator->OnFinishRewardedVideoWithSuccessEventHandler);
        // A moved-from std::function is in an unspecified state, so it is emptied explicitly;
        // otherwise the next instance might still find something to call.
        orchestrator->OnFinishRewardedVideoWithSuccessEventHandler = nullptr;
        Call(success);
    }
    LogEvent("rewardedVideoRewardGranted");
    // A name without a record is skipped here; no new record is made just to count a completion.
    if (RewardedVideoData* record = AdvertisementManager::adsLevelInfoModel.Find(lastRewardedVideoName))
        ++record->rewardedVideoComplete;
}

void ApplovinManager::OnRewardedDisplayed(const std::string& /*unit*/, const snip::AdInfo& /*info*/) {
    snip::Log::Info("Rewarded ad displayed");
}

void ApplovinManager::OnRewardedClicked(const std::string& /*unit*/, const snip::AdInfo& /*info*/) {
    snip::Log::Info("Rewarded ad clicked");
    LogEvent("rewardedVideoClicked");
}

// ---------------------------------------------------------------- banner

void ApplovinManager::ShowBanner() {
    // Set even when this segment has no banner or has not created it yet, because CreateBanner
    // reads the flag later to decide whether the waiting banner should still appear.
    AdvertisementManager::IsBannerActive = true;
    if (bannerAdUnitId.empty()) return;
    if (bannerCreated)
        Ads().ShowBanner(bannerAdUnitId);
    else
        bannerShowPending = true;
}

void ApplovinManager::HideBanner() {
    AdvertisementManager::IsBannerActive = false;
    // Withdraws a show that is still waiting. After ShowBanner, HideBanner and then the bid's
    // answer, the banner is created but stays hidden.
    bannerShowPending = false;
    if (!bannerAdUnitId.empty() && bannerCreated) Ads().HideBanner(bannerAdUnitId);
}

void ApplovinManager::OnBannerLoaded(const std::string& unit, const snip::AdInfo& /*info*/) {
    // The test for empty is needed because an instance without a banner has an empty id, which an
    // event with an empty unit would match.
    if (unit.empty() || unit != bannerAdUnitId) return;
    snip::Log::Info("Banner ad loaded");
    isBannerLoaded = true;
}

// Only logs; unlike the full-screen formats, the banner gets no retry from this class.
void ApplovinManager::OnBannerLoadFailed(const std::string& unit, const snip::AdError& error) {
    if (unit.empty() || unit != bannerAdUnitId) return;
    snip::Log::Info(std::string("Banner ad failed to load with error code: ") +
                    snip::AdErrorCodeName(error.code));
}

void ApplovinManager::OnBannerClicked(const std::string& unit, const snip::AdInfo& /*info*/) {
    if (unit.empty() || unit != bannerAdUnitId) return;
    snip::Log::Info("Banner ad clicked");
}

// ---------------------------------------------------------------- revenue

bool ApplovinManager::OwnUnit(const std::string& unit) const {
    return !unit.empty() &&
           (unit == interstitialAdUnitId || unit == rewardedAdUnitId || unit == bannerAdUnitId);
}

void ApplovinManager::OnInterstitialRevenuePaid(const std::string& unit, const snip::AdInfo& info) {
    if (!OwnUnit(unit)) return;
    snip::Log::Info("Interstitial revenue paid");
    ReportRevenue(unit, info);
}

void ApplovinManager::OnRewardedRevenuePaid(const std::string& unit, const snip::AdInfo& info) {
    if (!OwnUnit(unit)) return;
    snip::Log::Info("Rewarded ad revenue paid");
    ReportRevenue(unit, info);
}

void ApplovinManager::OnBannerRevenuePaid(const std::string& unit, const snip::AdInfo& info) {
    if (!OwnUnit(unit)) return;
    snip::Log::Info("Banner ad revenue paid");
    ReportRevenue(unit, info);
    snip::Log::Info("------Banner payment is: " + FormatNumber(info.revenue));
}

void ApplovinManager::ReportRevenue(const std::string& unit, const snip::AdInfo& info) {
    snip::World& world = World();
    // Initialize sets the settings before it connects any handler, so they are present whenever a
    // payment arrives.
    if (settings->Firebase) {
        using F = snip::FirebaseAnalyticsService;
        world.GetSystem<F>().LogEvent(
            F::kEventAdImpression, snip::AnalyticsParams{{F::kParameterAdPlatform, std::string("Applovin")},
                                                         {F::kParameterAdUnitName, unit},
                                                         {F::kParameterAdFormat, info.adFormat},
                                                         {F::kParameterAdSource, info.networkName},
                                                         {F::kParameterCurrency, std::string("USD")},
                                                         {F::kParameterValue, info.revenue}});
        // A second event without parameters, sent once for every impression reported above.
        world.GetSystem<F>().LogEvent("custom_ad_impressions");
    }
    if (settings->AdjustAdvanced) {
        snip::AdjustAdRevenue revenue("applovin_max_sdk");
        revenue.SetRevenue(info.revenue, "USD");
        revenue.adRevenueNetwork = info.networkName;
        revenue.adRevenueUnit = info.adUnitIdentifier;
        revenue.adRevenuePlacement = info.placement;
        std::string adType;
        // The callers have passed OwnUnit, so the unit is not empty and equals one of these three
        // ids; a banner id left empty cannot match by accident.
        if (unit == bannerAdUnitId) {
            adType = "Banner";
            AdvertisementManager::segmenationAdType = "Banner";
        } else if (unit == interstitialAdUnitId) {
            adType = "Interstitial";
        } else if (unit == rewardedAdUnitId) {
            adType = "RewardedVideo";
        }
        revenue.AddCallbackParameter("ad_type", adType);
        revenue.AddCallbackParameter("seg_type", AdvertisementManager::segmenationAdType);
        // Emptied after use, so an impression is not labelled with the format of an earlier show.
        // A second payment without a new full-screen show carries an empty seg_type, while its
        // ad_type is still filled from the unit.
        AdvertisementManager::segmenationAdType.clear();
        if (info.waterfallInfo) LogWaterfall(*info.waterfallInfo);
        world.GetSystem<snip::AdjustService>().TrackAdRevenue(revenue);
    }
    // Sent whatever the two switches above say. The event is named after the ad format, and the
    // revenue is narrowed from double to float for this call.
    world.GetSystem<snip::FacebookService>().LogAppEvent(info.adFormat, static_cast<float>(info.revenue));
}

}  // namespace Qorvel
