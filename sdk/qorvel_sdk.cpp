/*
 * Turns a game's level, consent and custom events into calls on whichever analytics services are
 * current at that moment. A level report reads the ad counters in AdvertisementManager and the
 * stamps in PlaytimeCalculator, sends one Adjust event, then hands the status on to GameAnalytics.
 * The two reports depend on each other through those shared stamps: the start report leaves the
 * moment the end report measures from, and the end report leaves the moment the next start
 * measures from. They are therefore meant to be called in turn, start first.
 */
#include "sdk/qorvel_sdk.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/scene/prefab.h"
#include "engine/scene/resources.h"
#include "engine/services/analytics_adjust.h"
#include "engine/services/analytics_firebase.h"
#include "engine/services/analytics_gameanalytics.h"
#include "sdk/advertisement_manager.h"
#include "sdk/playtime_calculator.h"
#include "sdk/qorvel_sdk_settings.h"

namespace Qorvel {
namespace {

std::string Number(int64_t n) {
    return std::to_string(n);
}

// With no current Adjust service the event is dropped, and the caller still goes on to its
// remaining steps.
void SendToAdjust(const snip::AdjustEvent& event) {
    if (snip::AdjustService* adjust = snip::AdjustService::Current()) adjust->TrackEvent(event);
}

}  // namespace

const char* LevelStatusName(LevelStatus status) {
    switch (status) {
        case LevelStatus::start:
            return "start";
        case LevelStatus::fail:
            return "fail";
        case LevelStatus::complete:
            return "complete";
    }
    // Reached only by a number cast to the enumeration. Leaving out a default label lets the
    // compiler warn when a new status has no name here.
    return "";
}

const char* LevelResultName(LevelResult result) {
    switch (result) {
        case LevelResult::none:
            return "none";
        case LevelResult::win:
            return "win";
        case LevelResult::fail:
            return "fail";
    }
    return "";
}

std::string QorvelSDK::LevelName(int32_t index) {
    // Written as "{0:D4}" does: the digits padded to four, a minus sign in front of them.
    const int64_t value = index;
    char digits[24];
    // The sign is added separately because "%04lld" counts it in the width: -7 would come out as
    // "-007" instead of "-0007". Longer numbers keep all their digits, so 12345 gives
    // "level12345".
    std::snprintf(digits, sizeof digits, "%04lld", static_cast<long long>(std::llabs(value)));
    return std::string("level") + (value < 0 ? "-" : "") + digits;
}

// For example, 12.5 gives "12", 13.5 gives "14" and 37.6 gives "38".
std::string QorvelSDK::WholeSeconds(double seconds) {
    if (!std::isfinite(seconds)) return "0";
    // The default rounding mode rounds halves to the even neighbour.
    const double whole = std::nearbyint(seconds);
    // Rounding keeps the sign, so -0.3 becomes negative zero, which "%.0f" would print as "-0".
    if (whole == 0.0) return "0";
    // The largest double has 309 digits before the point, so it fits with a sign and the
    // terminator.
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", whole);
    return text;
}

std::string QorvelSDK::StringLineFromList(const std::vector<RewardedVideoData>& list) {
    if (list.empty()) return "none";
    std::string line = "[";
    for (const RewardedVideoData& r : list) {
        line += "{rewardedVideoName: " + r.rewardedVideoName +
                ", rewardedVideoCalled: " + Number(r.rewardedVideoCalled) + ", " +
                "rewardedVideoShow: " + Number(r.rewardedVideoShow) + ", " +
                "rewardedVideoComplete: " + Number(r.rewardedVideoComplete) + "}";
    }
    return line + "]";
}

void QorvelSDK::TrackCustomEvent(const std::string& eventName, AnalyticsProvider analyticsProviders) {
    switch (analyticsProviders) {
        case AnalyticsProvider::Firebase:
            if (auto* firebase = snip::FirebaseAnalyticsService::Current()) firebase->LogEvent(eventName);
            return;
        case AnalyticsProvider::GameAnalytics:
            if (auto* ga = snip::GameAnalyticsService::Current()) ga->NewDesignEvent(eventName);
            return;
    }
}

void QorvelSDK::TrackLevelEventsToGA(LevelStatus eventType, int32_t levelIndex) {
    // Undefined marks that no case matched. A status cast from 7, say, keeps it and stops at the
    // check below, so a new LevelStatus needs its own case here as well as a name in
    // LevelStatusName.
    snip::GAProgressionStatus status = snip::GAProgressionStatus::Undefined;
    switch (eventType) {
        case LevelStatus::start:
            status = snip::GAProgressionStatus::Start;
            break;
        case LevelStatus::fail:
            status = snip::GAProgressionStatus::Fail;
            break;
        case LevelStatus::complete:
            status = snip::GAProgressionStatus::Complete;
            break;
    }
    if (status == snip::GAProgressionStatus::Undefined) {
        snip::Log::Warning("QorvelSDK: a level event of unknown status " +
                           std::to_string(static_cast<int32_t>(eventType)) + " was not sent");
        return;
    }
    if (auto* ga = snip::GameAnalyticsService::Current())
        ga->NewProgressionEvent(status, LevelName(levelIndex));
}

void QorvelSDK::SendLevelDataStartEvent(int32_t leveNumberStart, int32_t coinsAmount) {
    std::shared_ptr<QorvelSDKSettings> settings = QorvelSDKSettings::Load();
    // This is a reference to the shared counters, not a copy, so everything taken from it has to
    // be read before the reset further down.
    const AdsLevelInfoModel& ads = AdvertisementManager::adsLevelInfoModel;
    const std::string rewardedVideoData = StringLineFromList(ads.rewardedVideoData);

    using PC = PlaytimeCalculator;
    // Stamped before the subtraction, which uses it as the far end. If the last level ended at
    // monotonic 100.0 and this start reads 112.6, notLevelTotalTime is 12.6 and the event carries
    // "13".
    PC::levelStartDateTime = PlayStamp::Now();
    // Before the first level end of the run this is the time since the session started; a
    // tracker that never started leaves no stamp, and then the time is 0.
    PC::notLevelTotalTime = PC::levelEndDateTime
                                ? SecondsBetween(PC::levelEndDateTime, PC::levelStartDateTime)
                                : SecondsBetween(PC::sessionStartDateTime, PC::levelStartDateTime);

    snip::AdjustEvent event(settings->adjustLevelDataStartEventToken);
    event.AddCallbackParameter("level_number_start", Number(leveNumberStart));
    event.AddCallbackParameter("interstitialCalled", Number(ads.interstitialCalled));
    event.AddCallbackParameter("interstitialsShow", Number(ads.interstitialsShow));
    event.AddCallbackParameter("interstitialsComplete", Number(ads.interstitialsComplete));
    event.AddCallbackParameter("rewardedVideoData", rewardedVideoData);
    event.AddCallbackParameter("not_level_time", WholeSeconds(PC::notLevelTotalTime));
    event.AddCallbackParameter("coins_amount", Number(coinsAmount));
    // The version goes out only during the first counted session. A tracker that never started
    // leaves the number at 0, and a long ad break can raise it to 2; in both cases the parameter
    // is left out.
    if (PC::sessionNumber == 1) event.AddCallbackParameter("qorvel_sdk_version", Version);
    SendToAdjust(event);

    // Cleared only after the event holds its values as text; `ads` reads the fresh counters from
    // here on. The next start report then covers only the ads since this one.
    AdvertisementManager::adsLevelInfoModel = AdsLevelInfoModel{};
    TrackLevelEventsToGA(LevelStatus::start, leveNumberStart);
    snip::Log::Info("Level Event: Level data start event was sent");
}

void QorvelSDK::SendLevelDataCompleteEvent(LevelStatus status, int32_t levelNumber, LevelResult result,
                                           bool if_continue, int32_t coinsAmount, int32_t moves) {
    std::shared_ptr<QorvelSDKSettings> settings = QorvelSDKSettings::Load();
    using PC = PlaytimeCalculator;
    // Replaces the previous end, and the next start report measures its time outside levels from
    // here. The start stamp stays set, so a second end report without a new start measures from
    // the same start. A start at 112.6 and an end at 150.2 send "38".
    PC::levelEndDateTime = PlayStamp::Now();
    // An end without a start has nothing to measure from: 0 rather than the age of the clock.
    const double playtime = std::abs(SecondsBetween(PC::levelStartDateTime, PC::levelEndDateTime));

    snip::AdjustEvent event(settings->adjustLevelDataCompleteEventToken);
    // Status and result are independent, and nothing here compares them: the result goes to Adjust
    // alone, while the status also picks the GameAnalytics event. A status outside the enumeration
    // reaches Adjust as empty text and is skipped with a warning for GameAnalytics.
    event.AddCallbackParameter("status", LevelStatusName(status));
    event.AddCallbackParameter("level_number_end", Number(levelNumber));
    event.AddCallbackParameter("result", LevelResultName(result));
    event.AddCallbackParameter("level_playtime", WholeSeconds(playtime));
    event.AddCallbackParameter("if_continue", if_continue ? "True" : "False");
    event.AddCallbackParameter("coins_amount", Number(coinsAmount));
    event.AddCallbackParameter("moves", Number(moves));
    SendToAdjust(event);

    TrackLevelEventsToGA(status, levelNumber);
    snip::Log::Info("Level Event: Level data complete event was sent");
}

void QorvelSDK::OpenRateUsScreen() {
    const snip::Prefab view = snip::Resources::LoadPrefab(kRateUsViewPath);
    snip::Instantiate(view, snip::Vector3{0, 0, 0}, snip::math::Identity());
}

// The text is forwarded unchanged and nothing is remembered, so each call builds another event.
void QorvelSDK::SendConsentEventToAdjust(const std::string& consent) {
    std::shared_ptr<QorvelSDKSettings> settings = QorvelSDKSettings::Load();
    snip::AdjustEvent event(settings->adjustConsentToken);
    event.AddCallbackParameter("consent", consent);
    SendToAdjust(event);
}

}  // namespace Qorvel
