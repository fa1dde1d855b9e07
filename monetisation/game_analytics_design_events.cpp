/*
 * Builds colon-separated event ids and hands them to the current GameAnalytics service through
 * Send, which alone touches the service.
 */
#include "monetisation/game_analytics_design_events.h"

#include "engine/services/analytics_gameanalytics.h"

namespace snipwell {

// With no current service the event is dropped without a log line, so callers need no check of
// their own.
void GameAnalyticsDesignEvents::Send(const std::string& eventId) {
    if (snip::GameAnalyticsService* ga = snip::GameAnalyticsService::Current()) ga->NewDesignEvent(eventId);
}

void GameAnalyticsDesignEvents::DecorationPurchase(const std::string& decorName) {
    Send("Decoration:Purchase:" + decorName);
}

void GameAnalyticsDesignEvents::DecorationVideoReward() { Send("ad_rewarded:VideoAd:decoration"); }

void GameAnalyticsDesignEvents::GameCompleteVideoReward() { Send("ad_rewarded:game_complete_screen"); }

// The number goes in as given: "7" becomes "LevelClear:Level:7".
void GameAnalyticsDesignEvents::LevelClear(const std::string& levelNumber) {
    Send("LevelClear:Level:" + levelNumber);
}

void GameAnalyticsDesignEvents::LevelFail(const std::string& levelNumber) {
    Send("LevelFail:Level:" + levelNumber);
}

}  // namespace snipwell
