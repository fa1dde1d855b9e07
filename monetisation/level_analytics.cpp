/*
 * Turns a saved level index into the text each analytics service gets and passes the event on to
 * one service after another. No state is kept, so a repeated call sends the event again.
 */
#include "monetisation/level_analytics.h"

#include "monetisation/analytics_texts.h"
#include "monetisation/facebook_analytics_integration.h"
#include "monetisation/firebase_analytics_integration.h"
#include "monetisation/game_analytics_design_events.h"

namespace snipwell {

// Sends the bare number, so index 4 goes out as "5", and leaves GameAnalytics out.
void LevelAnalytics::LevelStart(int32_t client) {
    const std::string number = AnalyticsTexts::LevelNumber(client);
    FireBaseAnalyticsIntegration::LevelStart_Firebase(number);
    FacebookAnalyticsIntegration::LevelStart_Facebook(number);
}

// Two forms go out: for index 4 Facebook and Firebase get "Level 5", while the design event gets
// "5" because its id already contains the word Level.
void LevelAnalytics::LevelClear(int32_t client) {
    const std::string number = AnalyticsTexts::LevelNumber(client);
    const std::string name = "Level " + number;
    FacebookAnalyticsIntegration::LevelClear_Facebook(name);
    FireBaseAnalyticsIntegration::LevelClear_Firebase(name);
    GameAnalyticsDesignEvents::LevelClear(number);
}

void LevelAnalytics::LevelFail(int32_t client) {
    const std::string number = AnalyticsTexts::LevelNumber(client);
    const std::string name = "Level " + number;
    FacebookAnalyticsIntegration::LevelFail_Facebook(name);
    FireBaseAnalyticsIntegration::LevelFail_Firebase(name);
    GameAnalyticsDesignEvents::LevelFail(number);
}

}  // namespace snipwell
