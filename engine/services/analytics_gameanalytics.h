#pragma once
// Stand-in for GameAnalytics as the game uses it: initialise with the game's keys, design events
// with an optional value, progression events (start, complete, fail) with up to three levels and a
// score.
//
// Rule: events before Initialize are dropped with an information line, as the SDK drops what it
// cannot queue; Initialize with an empty game key or secret key fails with a warning and leaves it
// uninitialised. Events the SDK would refuse are dropped with a warning: a design id needs one to
// five non-empty parts of at most 64 characters separated by ':'; a progression needs a status and
// a first level, and a third level only after a second. With the "analytics" setting
// "gameanalytics" false the SDK is absent and records nothing. The keys are never written anywhere.

#include <optional>
#include <string>

#include "engine/core/world.h"
#include "engine/services/analytics_recorder.h"

namespace snip {

/// Progression status; Undefined is refused.
enum class GAProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

/// "Start", "Complete", "Fail" or "Undefined".
const char* GAProgressionStatusName(GAProgressionStatus status);

/// The game's keys, from its settings.
struct GameAnalyticsKeys {
    std::string gameKey;
    std::string secretKey;
};

class GameAnalyticsService final : public WorldSystem {
public:
    /// The service of the current world; null when no world exists.
    static GameAnalyticsService* Current() { return analytics_detail::CurrentSystem<GameAnalyticsService>(); }

    /// Initialises at once; a second call is ignored with an information line.
    void Initialize(const GameAnalyticsKeys& keys);
    bool IsInitialized() const { return initialized; }
    /// Design event (kind "design", name = the id).
    void NewDesignEvent(const std::string& eventId);
    /// Design event with a value (recorded as `value`).
    void NewDesignEvent(const std::string& eventId, float value);
    /// Progression event (kind "progression", name = the non-empty levels joined by ':', field
    /// "status"); `score`, when given, is recorded as `value`.
    void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                             const std::string& progression02 = "", const std::string& progression03 = "",
                             std::optional<int> score = std::nullopt);

private:
    bool Accepting(const std::string& what);
    void Design(const std::string& eventId, std::optional<float> value);

    GameAnalyticsKeys keys;
    bool initialized = false;
    bool absentReported = false;
};

}  // namespace snip
