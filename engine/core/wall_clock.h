#pragma once
// The one wall clock of a world: every reader of the date and time (away earnings, stamps,
// sessions, backups' names) asks it, never the system. It gives "now" in UTC; durations come from
// the monotonic clock, the world's unscaled time, which a change of the wall clock never moves.
//
// A world's clock is simulated unless told otherwise: it starts at a fixed moment (kDefaultStart,
// or the one it is set to) and advances with the world's unscaled time, so two identical headless
// runs write identical stamps. The desktop player switches it to the system clock. Either way an
// offset and scheduled jumps (at a given unscaled game second) are added on top, so "a day away"
// or "a clock set back" can be played deterministically.

#include <string>
#include <vector>

#include "engine/core/utc_time.h"
#include "engine/core/world.h"

namespace snip {

/// A change of the wall clock by `by`, due when the world's unscaled time reaches `atSecond`.
struct ClockJump {
    double atSecond = 0.0;
    Milliseconds by{0};
};

enum class WallClockSource {
    /// Starts at a set moment and advances with the world's unscaled time.
    Simulated,
    /// The system's clock.
    System,
};

class WallClock : public WorldSystem {
public:
    /// Where a simulated clock starts when nothing sets it: 2026-01-05T09:00:00Z.
    static constexpr UtcTime kDefaultStart =
        UtcTime(std::chrono::sys_days(std::chrono::year(2026) / 1 / 5)) + std::chrono::hours(9);

    /// Now in UTC by the current world's clock; the system clock when no world exists.
    static UtcTime UtcNow();
    /// UtcNow as text, "2027-01-01T10:00:00Z" (`decimals` digits of the second, 0 to 3).
    static std::string UtcNowText(int decimals = 0);
    /// Seconds of the monotonic clock: the current world's unscaled time (a steady system clock
    /// when no world exists). Measure durations with it, never by subtracting dates.
    static double MonotonicNow();

    /// This clock's now. Applies the jumps that have come due (each logged once).
    UtcTime Now();
    /// The world's unscaled seconds.
    double Monotonic() const;

    /// Simulated from `now` at this moment (the offset and the jumps still apply on top).
    void SetNow(UtcTime now);
    /// Follows the system clock from now on (offset and jumps still apply).
    void UseSystemClock();
    WallClockSource Source() const { return source; }

    /// A fixed shift of the clock, replacing the previous one.
    void SetOffset(Milliseconds offset);
    /// The shift in force: the offset plus every jump applied so far.
    Milliseconds Offset() const { return offset + jumped; }
    /// Moves the clock by `by` now.
    void Jump(Milliseconds by);
    /// Moves the clock by `jump.by` once the world's unscaled time reaches `jump.atSecond`
    /// (at once if it already has).
    void ScheduleJump(ClockJump jump);
    /// Jumps not yet applied, earliest first.
    std::vector<ClockJump> PendingJumps() const { return pending; }

    /// Applies due jumps before the frame's Update reads the clock.
    void BeforeUpdate() override;

private:
    void ApplyDueJumps();
    UtcTime Base() const;

    WallClockSource source = WallClockSource::Simulated;
    UtcTime anchor = kDefaultStart;
    double anchorMonotonic = 0.0;
    Milliseconds offset{0};
    Milliseconds jumped{0};
    std::vector<ClockJump> pending;
};

}  // namespace snip
