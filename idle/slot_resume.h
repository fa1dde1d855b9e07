#pragma once
// What a station does with the time it was switched off: the stamp it stored when it was last
// switched off is read back, and the time since then either lets the service it was running go
// on where it would be now, or is paid as away cash (at most two clients, however long the
// absence). Pure functions of the stored values and the present moment, so the rules can be
// checked without a scene.

#include <optional>
#include <string>

#include "engine/core/utc_time.h"

namespace snipwell {

/// The text stored as a station's switch-off stamp: UTC to the millisecond,
/// "2026-01-05T09:00:00.250Z", which reads back as the same moment in any zone and across any
/// change of summer time.
std::string SlotStampText(snip::UtcTime now);

/// The moment a stored stamp names, or none for an empty text. A text without a zone (as older
/// saves wrote the device's local time) is read by the device's zone rules; a text that names no
/// moment at all counts as no stamp, with a warning naming `key`.
std::optional<snip::UtcTime> ReadSlotStamp(const std::string& text, const std::string& key);

/// Seconds from `stamp` to `now`, never below 0: a clock set back since the stamp gives 0, so a
/// service is not put back behind where it stood and no negative pay can come of it.
double SecondsAway(snip::UtcTime stamp, snip::UtcTime now);

/// What a station with an item does with the time away.
struct SlotResume {
    enum class Kind {
        /// Nothing to pay and nothing running: the station starts afresh.
        Fresh,
        /// The service that was running goes on: the bar stands at `fill` and takes `remaining`
        /// seconds more to finish.
        Continue,
        /// `clients` clients (1 or 2) are paid as away cash and the station starts afresh.
        AwayPay,
    };
    Kind kind = Kind::Fresh;
    float fill = 0.0f;
    float remaining = 0.0f;
    int clients = 0;
};

/// A service ending within this many seconds of the return is paid as away cash instead.
inline constexpr float kResumeMargin = 5.0f;
/// Clients paid for however long the absence.
inline constexpr int kMaxAwayClients = 2;

/// The rule for a station with service time `serviceTime` (above 0): `busy` when it was serving
/// a client when switched off, `progress` the bar's fill then (0..1), `away` the seconds since
/// (none when there is no readable stamp, which pays nothing and resumes nothing).
SlotResume PlanResume(bool busy, float progress, std::optional<double> away, float serviceTime);

}  // namespace snipwell
