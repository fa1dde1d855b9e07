#pragma once
// What a game calls for the publisher's analytics: custom events, the level start and end reports
// to Adjust and GameAnalytics with the play-time tracker's data, the consent event, and the
// rate-us view. Static calls on the current world's services; fire-and-forget (no result of a
// service is examined, nothing is retried). Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/ads_level_info_model.h"
#include "sdk/sdk_version.h"

namespace Qorvel {

enum class AnalyticsProvider : int32_t { Firebase = 0, GameAnalytics = 1 };
enum class LevelStatus : int32_t { start = 0, fail = 1, complete = 2 };
enum class LevelResult : int32_t { none = 0, win = 1, fail = 2 };

/// "start", "fail", "complete"; empty for a value outside the enumeration.
const char* LevelStatusName(LevelStatus status);
/// "none", "win", "fail"; empty for a value outside the enumeration.
const char* LevelResultName(LevelResult result);

class QorvelSDK {
  public:
    /// The SDK's version text.
    static constexpr const char* Version = kSdkVersion;
    /// Where the build carries the rate-us view's template.
    static constexpr const char* kRateUsViewPath = "QorvelSDK/Views/RateUsView";

    /// Firebase: an Analytics event without parameters; GameAnalytics: a design event; any other
    /// value: nothing.
    static void TrackCustomEvent(const std::string& eventName, AnalyticsProvider analyticsProviders);
    /// A GameAnalytics progression event (start, fail or complete) for "level" + the index with
    /// at least four digits ("level0007").
    static void TrackLevelEventsToGA(LevelStatus eventType, int32_t levelIndex);
    /// The level-start report: the ad counters since the last start and the seconds spent
    /// outside levels to Adjust, then fresh counters and the GameAnalytics start.
    static void SendLevelDataStartEvent(int32_t leveNumberStart, int32_t coinsAmount);
    /// The level-end report: status, result and the level's play time to Adjust, then the
    /// GameAnalytics progression event of `status`.
    static void SendLevelDataCompleteEvent(LevelStatus status, int32_t levelNumber, LevelResult result,
                                           bool if_continue, int32_t coinsAmount, int32_t moves);
    /// Opens the rate-us view from its template, at the origin.
    static void OpenRateUsScreen();
    /// An Adjust event with the settings' consent token and the callback parameter "consent".
    static void SendConsentEventToAdjust(const std::string& consent);
    /// "none" for an empty list; else "[{rewardedVideoName: Unknown, rewardedVideoCalled: 2,
    /// rewardedVideoShow: 1, rewardedVideoComplete: 1}...]", records without a separator.
    static std::string StringLineFromList(const std::vector<RewardedVideoData>& list);

    /// "level" + `index` written with at least four digits ("level0007", "level-0007").
    static std::string LevelName(int32_t index);
    /// Seconds rounded to the nearest whole number (halves to the even one), in decimal.
    static std::string WholeSeconds(double seconds);
};

}  // namespace Qorvel
