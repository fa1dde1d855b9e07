#pragma once
// Stand-in for the ad mediation service as the game's publisher SDK sees it: initialise with an
// SDK key, privacy flags and parameters, ad units by identifier (interstitial, rewarded, banner)
// that load with a latency and fill with a probability through a waterfall of networks, ready
// checks, full-screen shows with a timeline, and a banner that refreshes.
//
// Every callback goes to every listener of the multicast events below, on the main thread in the
// world's BeforeUpdate, never inside the call that caused it, in the order the service fires them:
//   load:      loaded | load failed (with the error code and the waterfall)
//   show:      displayed, revenue paid, [clicked], [received reward (rewarded units, once the
//              ad ran its whole duration)], hidden  |  display failed (no hidden follows)
//   banner:    loaded, revenue paid (per ad, once it is loaded and visible) | load failed
// The service runs on the world's unscaled clock: a real SDK ignores the game's time scale.
//
// The full-screen player is headless by default: the "ads" setting "player" is "watch" (to the
// end, then close), "close_early" (after "close_after" seconds), "fail_display" or "manual" (wait
// for Close, which the desktop overlay calls). While an ad is on screen the application loses
// focus and gets it back before the hidden callback, as a full-screen ad activity does
// ("focus_events", true). Random draws use snip::Random, so a seed repeats every load.
//
// The SDK key, the user id, unit ids and network credentials are never logged.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/services/ads_types.h"

namespace snip {

/// The listeners of one full-screen format.
struct FullscreenAdCallbacks {
    Event<const std::string&, const AdInfo&> OnAdLoadedEvent;
    Event<const std::string&, const AdError&> OnAdLoadFailedEvent;
    Event<const std::string&, const AdInfo&> OnAdDisplayedEvent;
    Event<const std::string&, const AdError&, const AdInfo&> OnAdDisplayFailedEvent;
    Event<const std::string&, const AdInfo&> OnAdClickedEvent;
    Event<const std::string&, const AdInfo&> OnAdHiddenEvent;
    Event<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
    /// Rewarded units only.
    Event<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedRewardEvent;
};

/// The listeners of banners.
struct BannerCallbacks {
    Event<const std::string&, const AdInfo&> OnAdLoadedEvent;
    Event<const std::string&, const AdError&> OnAdLoadFailedEvent;
    Event<const std::string&, const AdInfo&> OnAdClickedEvent;
    Event<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
};

/// How the headless player treats a full-screen ad.
enum class AdPlayerBehaviour { Watch, CloseEarly, FailDisplay, Manual };

struct AdPlayer {
    AdPlayerBehaviour behaviour = AdPlayerBehaviour::Watch;
    /// CloseEarly: seconds after display; at or past the ad's duration the reward is still earned.
    double closeAfter = 3.0;
    /// Seconds after display at which the player clicks once; negative: never.
    double clickAfter = -1.0;
    /// FailDisplay: the code reported.
    AdErrorCode displayError = AdErrorCode::AdDisplayFailed;
};

/// The full-screen ad on screen, for the desktop overlay and tests; borrowed, do not store.
struct ShowingAd {
    /// For code only; never draw or log it.
    std::string adUnitIdentifier;
    AdFormat format = AdFormat::Interstitial;
    std::string placement;
    AdInfo info;
    /// False until the displayed callback went out.
    bool displayed = false;
    /// Seconds since it was displayed.
    double elapsed = 0.0;
    /// Seconds the ad runs; a rewarded ad grants its reward when they are over.
    double duration = 0.0;
    bool rewardGranted = false;
    /// The countdown the overlay shows.
    double Remaining() const { return duration > elapsed ? duration - elapsed : 0.0; }
};

/// A banner's state, for the desktop overlay and tests; borrowed, do not store.
struct BannerView {
    std::string adUnitIdentifier;
    BannerPosition position = BannerPosition::BottomCenter;
    std::string placement;
    Color backgroundColor = Color::Clear();
    bool visible = false;
    bool autoRefresh = true;
    /// Seconds between refreshes while visible ("banner_refresh", 30).
    double refreshInterval = 30.0;
    /// Size in density-independent pixels ("banner_width" 320, "banner_height" 50).
    int width = 320;
    int height = 50;
    /// The ad on show or ready to show; none until the first fill.
    std::optional<AdInfo> ad;
};

/// The privacy flags as set; none until set.
struct AdsPrivacy {
    std::optional<bool> hasUserConsent;
    std::optional<bool> isAgeRestrictedUser;
    std::optional<bool> doNotSell;
};

class AdsService final : public WorldSystem {
public:
    /// The service of the current world; null when no world exists.
    static AdsService* Current();

    // ---- the SDK ----
    void SetUserId(const std::string& userId) { userIdentifier = userId; }
    void SetHasUserConsent(bool value) { privacy.hasUserConsent = value; }
    void SetIsAgeRestrictedUser(bool value) { privacy.isAgeRestrictedUser = value; }
    void SetDoNotSell(bool value) { privacy.doNotSell = value; }
    /// An SDK-wide extra parameter.
    void SetExtraParameter(const std::string& key, const std::string& value) { SetAdParameter(extraParameters, key, value); }
    /// Starts the SDK; OnSdkInitializedEvent fires after "init_latency" seconds (1.0). An empty
    /// key is refused with an error line. Loads asked before that wait and start once initialised.
    void Initialize(const std::string& sdkKey);
    bool IsInitialized() const { return initialized; }
    Event<const SdkConfiguration&> OnSdkInitializedEvent;

    // ---- full-screen units ----
    /// Per unit extra parameter (e.g. a switch for the service's own retries); recorded.
    void SetUnitExtraParameter(const std::string& unitId, const std::string& key, const std::string& value);
    /// Per unit local extra parameter; a bid text from the bidding stand-in competes at the next load.
    void SetLocalExtraParameter(const std::string& unitId, const std::string& key, const std::string& value);
    /// Loads an ad for a full-screen unit; the unit serves `format` from its first load on. A load
    /// while one runs is ignored; a load of a ready unit reports it loaded again.
    void Load(const std::string& unitId, AdFormat format);
    void LoadInterstitial(const std::string& unitId) { Load(unitId, AdFormat::Interstitial); }
    void LoadRewardedAd(const std::string& unitId) { Load(unitId, AdFormat::Rewarded); }
    /// True while the unit holds a loaded ad that was not shown yet.
    bool IsReady(const std::string& unitId) const;
    /// Shows the unit's ad (once per load: it is no longer ready afterwards).
    void Show(const std::string& unitId, const std::string& placement = "");
    FullscreenAdCallbacks interstitial;
    FullscreenAdCallbacks rewarded;

    // ---- banners ----
    /// Creates a hidden banner that starts loading; a second call moves it.
    void CreateBanner(const std::string& unitId, BannerPosition position, const std::string& placement = "");
    void SetBannerPlacement(const std::string& unitId, const std::string& placement);
    void SetBannerBackgroundColor(const std::string& unitId, Color color);
    void ShowBanner(const std::string& unitId);
    void HideBanner(const std::string& unitId);
    void DestroyBanner(const std::string& unitId);
    void StartBannerAutoRefresh(const std::string& unitId);
    void StopBannerAutoRefresh(const std::string& unitId);
    /// The banner of `unitId`, or null.
    const BannerView* Banner(const std::string& unitId) const;
    /// Every banner that is visible with an ad, in unit order (the desktop overlay draws them).
    std::vector<const BannerView*> ShownBanners() const;
    /// The player taps the banner (visible with an ad): the clicked callback on the next frame.
    bool ClickBanner(const std::string& unitId);
    BannerCallbacks banner;

    // ---- the screen ----
    /// The full-screen ad on screen, or null.
    const ShowingAd* CurrentAd() const { return showing ? &showing->view : nullptr; }
    /// The player closes the ad on screen (before the end of a rewarded ad: no reward); false
    /// when none is showing.
    bool Close();
    /// The player clicks the ad on screen; false when none is showing.
    bool Click();
    /// Replaces the "player" settings (tests, the desktop overlay with Manual); none: settings again.
    void SetPlayer(std::optional<AdPlayer> player) { playerOverride = player; }

    // ---- what the game set, for tests (never logged) ----
    const std::string& UserId() const { return userIdentifier; }
    const AdsPrivacy& Privacy() const { return privacy; }
    const AdParameters& ExtraParameters() const { return extraParameters; }
    /// Null for a unit never named.
    const AdParameters* UnitExtraParameters(const std::string& unitId) const;
    const AdParameters* LocalExtraParameters(const std::string& unitId) const;

    void BeforeUpdate() override;

private:
    struct BannerState {
        BannerView view;
        bool impressionPaid = false;
        double visibleSinceLoad = 0.0;
        double retryAt = -1.0;
    };
    struct Unit {
        std::optional<AdFormat> format;
        bool loading = false;
        bool waitingForInit = false;
        uint64_t generation = 0;
        std::optional<AdInfo> ad;
        AdParameters extras;
        AdParameters localExtras;
        std::optional<BannerState> bannerState;
    };
    struct Showing {
        ShowingAd view;
        AdPlayer player;
        double displayAt = 0.0;
        double displayedAt = 0.0;
        double closeAt = 0.0;
        int64_t madeFrame = 0;
        bool autoClicked = false;
        int clickRequests = 0;
        bool closeRequested = false;
        bool focusEvents = true;
        AdReward reward;
    };
    struct Action {
        double due = 0.0;
        uint64_t sequence = 0;
        int64_t madeFrame = 0;
        std::function<void()> fn;
    };
    struct LoadResult {
        double latency = 0.0;
        std::optional<AdInfo> ad;
        AdError error;
    };

    FullscreenAdCallbacks& CallbacksFor(AdFormat format) { return format == AdFormat::Rewarded ? rewarded : interstitial; }
    void Schedule(double delay, std::function<void()> fn);
    void RunActions();
    void StepShowing();
    void StepBanners();
    void FinishInitialize();
    void StartLoad(const std::string& unitId);
    void FinishLoad(const std::string& unitId, uint64_t generation, LoadResult result);
    LoadResult ComputeLoad(const std::string& unitId, AdFormat format);
    std::optional<AdFormat> PinnedFormat(const std::string& unitId);
    AdPlayer CurrentPlayer();
    BannerState* FindBanner(const std::string& unitId, const char* what);

    // Settings: a unit's own value under "units", else the section's, else `fallback`.
    const nlohmann::json* Setting(const std::string& unitId, const std::string& key);
    double Number(const std::string& unitId, const std::string& key, double fallback, double min, double max);
    std::string Text(const std::string& unitId, const std::string& key, const std::string& fallback);
    void WarnOnce(const std::string& key, const std::string& text);

    std::string sdkKey;
    std::string userIdentifier;
    AdsPrivacy privacy;
    AdParameters extraParameters;
    bool initializing = false;
    bool initialized = false;
    std::vector<std::string> initQueue;
    std::map<std::string, Unit> units;
    uint64_t loadSequence = 0;
    std::optional<Showing> showing;
    std::optional<AdPlayer> playerOverride;
    std::vector<Action> actions;
    uint64_t actionSequence = 0;
    nlohmann::json settingsCache;
    std::vector<std::string> warned;
};

}  // namespace snip
