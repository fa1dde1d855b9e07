#pragma once
// The level events as the level flow sends them, each to every service that hears it, from the
// saved level index (`SaveData::Client`); the services see the level number, index + 1.

#include <cstdint>

namespace snipwell {

class LevelAnalytics {
  public:
    /// A task of the level starts: "Level_Start" with the level number to Firebase and Facebook.
    static void LevelStart(int32_t client);
    /// The level was completed or skipped from the main screen: "Level_Clear" with
    /// "Level " + number to Facebook and Firebase, and the design event "LevelClear:Level:" + number.
    static void LevelClear(int32_t client);
    /// The game-over screen opened: "Level_Fail" with "Level " + number to Facebook and Firebase,
    /// and the design event "LevelFail:Level:" + number.
    static void LevelFail(int32_t client);
};

}  // namespace snipwell
