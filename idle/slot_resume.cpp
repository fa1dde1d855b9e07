/*
 * Writes and reads a station's switch-off stamp and decides what the time since then is worth.
 * ReadSlotStamp gives the moment, SecondsAway the elapsed seconds, and PlanResume chooses between
 * a fresh start, a continued service and away pay.
 */
#include "idle/slot_resume.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/log.h"

namespace snipwell {

std::string SlotStampText(snip::UtcTime now) {
    return snip::FormatUtc(now, 3);
}

std::optional<snip::UtcTime> ReadSlotStamp(const std::string& text, const std::string& key) {
    if (text.empty()) return std::nullopt;
    const snip::ParsedTime parsed = snip::ParseTimeStamp(text);
    if (!parsed) {
        // Without a moment there is no time away to measure: neither pay nor resume from it.
        snip::Log::Warning("The station stamp \"" + key + "\" cannot be read (" + parsed.error +
                           "); it counts as no stamp");
        return std::nullopt;
    }
    return parsed.time;
}

double SecondsAway(snip::UtcTime stamp, snip::UtcTime now) {
    const double seconds = std::chrono::duration<double>(now - stamp).count();
    return std::max(0.0, seconds);
}

SlotResume PlanResume(bool busy, float progress, std::optional<double> away, float serviceTime) {
    SlotResume r;
    // The negated test also turns away a NaN service time, which "<= 0" would let through.
    if (!away || !(serviceTime > 0.0f)) return r;
    const double elapsed = std::max(0.0, *away);
    const double T = serviceTime;
    const double clients = std::floor(elapsed / T);
    if (busy) {
        const double prior = std::clamp(static_cast<double>(progress), 0.0, 1.0) * T;
        // With T 30 and progress 0.5, prior is 15. After 8 s away the sum 23 is within 25, so 7 s
        // remain; after 12 s it is 27, which pays.
        if (elapsed + prior <= T - kResumeMargin) {
            r.kind = SlotResume::Kind::Continue;
            r.fill = static_cast<float>((prior + elapsed) / T);
            r.remaining = static_cast<float>(T - (prior + elapsed));
            return r;
        }
        // The client that was in the chair finished while the player was away.
        r.kind = SlotResume::Kind::AwayPay;
        // In that second case floor(12 / 30) is 0, so the lower bound of 1 pays the client.
        r.clients = static_cast<int>(std::clamp(clients, 1.0, static_cast<double>(kMaxAwayClients)));
        return r;
    }
    if (clients <= 0.0) return r;
    r.kind = SlotResume::Kind::AwayPay;
    // Capping before the cast keeps a huge absence from overflowing int.
    r.clients = static_cast<int>(std::min(clients, static_cast<double>(kMaxAwayClients)));
    return r;
}

}  // namespace snipwell
