#pragma once
// The play-time tracker, a component of the SDK object: it counts sessions (stored under
// "sessionNumber"), keeps the stamps the level reports measure from, and adds the time the
// application spent behind a full-screen ad. The state is process-wide, as the ad code and the
// reports reach it without a reference; ResetStatics puts it back for tests.
//
// Every moment is kept as a stamp: the UTC date-time from the wall clock, for people, and the
// monotonic reading that every duration is measured on, so a clock change or a daylight-saving
// switch never makes play time wrong or negative.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/utc_time.h"
#include "sdk/qorvel_sdk_settings.h"

namespace Qorvel {

/// A moment: its date-time in UTC and the monotonic clock's reading then.
struct PlayStamp {
    snip::UtcTime dateTime;
    double monotonic = 0.0;

    /// Now, by the current world's wall clock.
    static PlayStamp Now();
};

/// Seconds from `from` to `to` on the monotonic clock; 0 when either is unset.
double SecondsBetween(const std::optional<PlayStamp>& from, const std::optional<PlayStamp>& to);

class PlaytimeCalculator : public snip::Behaviour {
  public:
    /// The preference key of the session counter (stored as a float).
    static constexpr const char* kSessionKey = "sessionNumber";
    /// Time away behind an ad longer than this starts a new session.
    static constexpr double kNewSessionAfterSeconds = 1800.0;
    /// The largest counter a float keeps exactly; a stored value past it is damage.
    static constexpr int32_t kMaxSessionNumber = 16777215;

    // ---- shared state ----
    /// True while the application has focus.
    static inline bool isCalculatingTimer = false;
    /// Sessions so far: the stored count of starts, plus the long ad breaks of this run.
    static inline int32_t sessionNumber = 0;
    static inline double currentTotalSessionTime = 0.0;
    static inline double currentTotalAdsTime = 0.0;
    /// Seconds outside levels before the last level start, as the start report measured it.
    static inline double notLevelTotalTime = 0.0;
    /// Empty until set.
    static inline std::optional<PlayStamp> levelStartDateTime;
    static inline std::optional<PlayStamp> levelEndDateTime;
    static inline std::optional<PlayStamp> sessionStartDateTime;
    /// Kept for games that stamp their ads; nothing in this SDK sets them.
    static inline std::optional<PlayStamp> adStartDateTime;
    static inline std::optional<PlayStamp> adFinishDateTime;
    /// True while a full-screen ad is on screen, so time away counts as ad time.
    static inline bool isOnFocusFromAds = false;

    // ---- per tracker ----
    std::shared_ptr<QorvelSDKSettings> settings;
    /// Designer values; nothing reads them.
    float sessionEventTimer = 0.0f;
    float sessionEventInterval = 0.0f;
    std::optional<PlayStamp> OutOfFocusDateTime;
    std::optional<PlayStamp> InFocusDateTime;

    /// Counts the session, unless the settings switch the tracker off (then it removes itself).
    void Start() override;
    void OnApplicationFocus(bool focused) override;
    /// Runs the focus step once more; a span whose focus is still away adds nothing.
    void OnDestroy() override;

    /// The shared state back to its start values (tests).
    static void ResetStatics();

  private:
    void FocusStep();
};

}  // namespace Qorvel
