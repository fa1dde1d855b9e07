/*
 * Composes the time of day from a base, a fixed offset and the sum of the jumps applied so far.
 * The base is the system clock, or an anchor moment plus the unscaled seconds passed since it was
 * set. Jumps wait in a list sorted by due second, and whichever comes first, a reading, a frame or
 * a new scheduling, applies those that are due.
 */
#include "engine/core/wall_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"

namespace snip {
namespace {

// As the world's own timing rule: 60 steps of 1/60 s reach 1 s.
constexpr double kTimeEpsilon = 1e-6;

UtcTime SystemNow() { return std::chrono::floor<Milliseconds>(std::chrono::system_clock::now()); }

Milliseconds FromSeconds(double s) { return Milliseconds(static_cast<int64_t>(std::llround(s * 1000.0))); }

}  // namespace

UtcTime WallClock::UtcNow() {
    World* w = World::Current();
    return w ? w->GetSystem<WallClock>().Now() : SystemNow();
}

std::string WallClock::UtcNowText(int decimals) { return FormatUtc(UtcNow(), decimals); }

double WallClock::MonotonicNow() {
    if (World* w = World::Current()) return w->UnscaledTimeSeconds();
    // The first call made without a world fixes the zero point, so it returns about 0.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double WallClock::Monotonic() const { return world ? world->UnscaledTimeSeconds() : 0.0; }

UtcTime WallClock::Base() const {
    if (source == WallClockSource::System) return SystemNow();
    // Anchored at 09:00:00 when the monotonic clock read 10, a reading at 12.5 gives 09:00:02.500.
    return anchor + FromSeconds(Monotonic() - anchorMonotonic);
}

UtcTime WallClock::Now() {
    ApplyDueJumps();
    return Base() + offset + jumped;
}

void WallClock::SetNow(UtcTime now) {
    source = WallClockSource::Simulated;
    // The shift is taken out because Now adds it back: with an offset of one hour, setting 10:00
    // anchors at 09:00.
    anchor = now - offset - jumped;
    anchorMonotonic = Monotonic();
}

void WallClock::UseSystemClock() { source = WallClockSource::System; }

void WallClock::SetOffset(Milliseconds o) { offset = o; }

void WallClock::Jump(Milliseconds by) { jumped += by; }

void WallClock::ScheduleJump(ClockJump jump) {
    // Stable: jumps due at the same second apply in the order they were scheduled.
    auto at = std::upper_bound(pending.begin(), pending.end(), jump.atSecond,
                               [](double s, const ClockJump& j) { return s < j.atSecond; });
    pending.insert(at, jump);
    ApplyDueJumps();
}

void WallClock::BeforeUpdate() { ApplyDueJumps(); }

void WallClock::ApplyDueJumps() {
    const double now = Monotonic();
    size_t due = 0;
    while (due < pending.size() && now + kTimeEpsilon >= pending[due].atSecond) {
        jumped += pending[due].by;
        ++due;
    }
    if (due == 0) return;
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(due));
    char at[32];
    std::snprintf(at, sizeof at, "%.3f", now);
    // The moment is put together from its parts because Now would call back into this method.
    Log::Info("Wall clock jumped at game second " + std::string(at) + "; now " + FormatUtc(Base() + offset + jumped) +
              " (shift " + FormatDuration(offset + jumped) + ")");
}

}  // namespace snip
