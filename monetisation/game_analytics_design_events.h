#pragma once
// The GameAnalytics design events the game's screens send, by their ids. GameAnalytics is started
// by the game manager; before that the service drops what it is sent. Fire-and-forget, sent
// whatever the Firebase gate says. Main thread only.

#include <string>

namespace snipwell {

class GameAnalyticsDesignEvents {
  public:
    /// "Decoration:Purchase:" + decorName: a decoration upgraded with coins.
    static void DecorationPurchase(const std::string& decorName);
    /// "ad_rewarded:VideoAd:decoration": a decoration upgraded by video.
    static void DecorationVideoReward();
    /// "ad_rewarded:game_complete_screen": the level-end reward video paid out.
    static void GameCompleteVideoReward();
    /// "LevelClear:Level:" + levelNumber: a level completed, or skipped from the main screen.
    static void LevelClear(const std::string& levelNumber);
    /// "LevelFail:Level:" + levelNumber: the game-over screen opened.
    static void LevelFail(const std::string& levelNumber);

    /// Sends the design event `eventId` as it is.
    static void Send(const std::string& eventId);
};

}  // namespace snipwell
