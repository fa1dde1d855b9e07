#pragma once
// How the game writes the values of its analytics parameters: placements without blanks and the
// level as players see it (the saved level index plus one).

#include <cstdint>
#include <string>

namespace snipwell {

class AnalyticsTexts {
  public:
    /// `placement` with every blank replaced by '_' ("game complete" -> "game_complete").
    static std::string Placement(const std::string& placement);
    /// The level number of the saved level index `client`, in decimal (0 -> "1"). A negative index
    /// is logged as a warning and still numbered the same way, so the event is not lost.
    static std::string LevelNumber(int32_t client);
    /// "Level " + LevelNumber(client) (0 -> "Level 1").
    static std::string LevelName(int32_t client);
};

}  // namespace snipwell
