#pragma once
// The values the ad mediation stand-in hands to its listeners: ad information with the waterfall
// that produced the ad, errors, rewards, the SDK configuration, and the banner positions.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace snip {

/// What an ad unit serves.
enum class AdFormat { Interstitial, Rewarded, Banner };
/// The format text the service reports in ad information: "INTER", "REWARDED" or "BANNER".
const char* AdFormatLabel(AdFormat format);

/// Error codes of loads and shows.
enum class AdErrorCode : int {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    AdDisplayFailed = -4205,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
    InvalidAdUnitId = -5603,
};
/// The code's name as logs show it ("NoFill", "AdDisplayFailed", ...).
const char* AdErrorCodeName(AdErrorCode code);
/// The code of a name; none for unknown text.
std::optional<AdErrorCode> AdErrorCodeFromName(const std::string& name);

/// How one network of a waterfall answered.
enum class AdLoadState { AdLoadNotAttempted, AdLoaded, FailedToLoad };
/// "AdLoadNotAttempted", "AdLoaded" or "FailedToLoad".
const char* AdLoadStateName(AdLoadState state);

/// Text key/value pairs in the order set; setting a key again replaces its value in place.
using AdParameters = std::vector<std::pair<std::string, std::string>>;
/// Sets `key` in `params` (replacing in place when present).
void SetAdParameter(AdParameters& params, const std::string& key, const std::string& value);
/// The value of `key`, or null.
const std::string* FindAdParameter(const AdParameters& params, const std::string& key);

/// One network's answer within a waterfall.
struct NetworkResponse {
    AdLoadState adLoadState = AdLoadState::AdLoadNotAttempted;
    std::string mediatedNetworkName;
    /// The network's credentials from the settings; never to be logged.
    AdParameters credentials;
    /// True for the bidder that took part through a bid.
    bool isBidding = false;
    int64_t latencyMillis = 0;
    /// Set when the network failed to load.
    std::optional<AdErrorCode> errorCode;
    std::string errorMessage;
};

/// The waterfall a load went through.
struct WaterfallInfo {
    std::string name;
    std::string testName;
    int64_t latencyMillis = 0;
    std::vector<NetworkResponse> networkResponses;
};

/// A loaded ad as the service describes it. The placement is empty until the ad is shown.
struct AdInfo {
    std::string adUnitIdentifier;
    /// AdFormatLabel of the unit's format.
    std::string adFormat;
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    std::string creativeIdentifier;
    /// USD per impression.
    double revenue = 0.0;
    /// "exact", "estimated", "publisher_defined" or "undefined".
    std::string revenuePrecision;
    std::optional<WaterfallInfo> waterfallInfo;
    int64_t latencyMillis = 0;
};

/// Why a load or a show failed.
struct AdError {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string message;
    int mediatedNetworkErrorCode = 0;
    std::string mediatedNetworkErrorMessage;
    /// Present for load failures that went through a waterfall.
    std::optional<WaterfallInfo> waterfallInfo;
    int64_t latencyMillis = 0;
};

/// What a rewarded ad grants.
struct AdReward {
    std::string label;
    int amount = 0;
};

/// Handed to the initialised notification.
struct SdkConfiguration {
    bool isSuccessfullyInitialized = false;
    std::string countryCode;
    bool isTestModeEnabled = false;
};

enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

}  // namespace snip
