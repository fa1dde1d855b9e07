#pragma once
// The "clock" section of services.json: how a world's wall clock is set for tests and headless
// play. Keys (every one optional):
//   "start":  UTC text ("2027-01-01T10:00:00Z"); the clock is simulated from that moment at game
//             second 0 (on the desktop too)
//   "offset": a shift of the clock, seconds or a duration text ("-1d", "+2h30m")
//   "jumps":  [{"at": game seconds (unscaled), "by": seconds or a duration text}, ...]
// A value that cannot be read is ignored with a warning naming it.

#include <optional>
#include <vector>

#include "engine/core/wall_clock.h"

namespace snip {

struct ClockSettings {
    /// Empty: the default start headless, the system clock on the desktop.
    std::optional<UtcTime> start;
    Milliseconds offset{0};
    std::vector<ClockJump> jumps;
};

/// Reads the "clock" section of the service settings.
ClockSettings ReadClockSettings();

/// Reads "AT:BY" (game second, then a duration: "30:+1d", "12.5:-3600"); null when unreadable.
std::optional<ClockJump> ParseClockJump(const std::string& text);

/// Sets `clock` up from `settings`: simulated from `start` when given, else the system clock when
/// `systemClockByDefault` (the desktop) and the default start otherwise; then the offset and the
/// jumps.
void ApplyClockSettings(WallClock& clock, const ClockSettings& settings, bool systemClockByDefault);

}  // namespace snip
