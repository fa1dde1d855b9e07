#include "engine/services/clock_settings.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/services/service_settings.h"

namespace snip {
namespace {

// The longest run the runner allows, in game seconds.
constexpr double kMaxJumpSecond = 1e7;
// As far as a duration text may reach: 100 years.
constexpr double kMaxShiftSeconds = 100.0 * 365.25 * 86400.0;

/// Seconds as a number, or a duration text.
std::optional<Milliseconds> ReadDuration(const nlohmann::json& v) {
    if (v.is_number()) {
        const double s = v.get<double>();
        if (!std::isfinite(s) || std::fabs(s) > kMaxShiftSeconds) return std::nullopt;
        return Milliseconds(static_cast<int64_t>(std::llround(s * 1000.0)));
    }
    if (v.is_string()) return ParseDuration(v.get<std::string>());
    return std::nullopt;
}

std::optional<double> ReadJumpSecond(const nlohmann::json& v) {
    if (!v.is_number()) return std::nullopt;
    const double s = v.get<double>();
    if (!std::isfinite(s) || s < 0.0 || s > kMaxJumpSecond) return std::nullopt;
    return s;
}

}  // namespace

ClockSettings ReadClockSettings() {
    ClockSettings out;
    const nlohmann::json section = ServiceSettings::Section("clock");
    if (auto it = section.find("start"); it != section.end()) {
        ParsedTime parsed = it->is_string() ? ParseUtc(it->get<std::string>()) : ParsedTime{{}, "not a text", false};
        if (parsed)
            out.start = parsed.time;
        else
            Log::Warning("Service settings: clock.start is ignored: " + parsed.error);
    }
    if (auto it = section.find("offset"); it != section.end()) {
        if (auto d = ReadDuration(*it))
            out.offset = *d;
        else
            Log::Warning("Service settings: clock.offset is ignored: expected seconds or a duration such as \"-1d\"");
    }
    if (auto it = section.find("jumps"); it != section.end()) {
        if (!it->is_array()) {
            Log::Warning("Service settings: clock.jumps is ignored: expected a list");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const nlohmann::json& j = (*it)[i];
                std::optional<double> at;
                std::optional<Milliseconds> by;
                if (j.is_object()) {
                    if (auto a = j.find("at"); a != j.end()) at = ReadJumpSecond(*a);
                    if (auto b = j.find("by"); b != j.end()) by = ReadDuration(*b);
                }
                if (at && by)
                    out.jumps.push_back({*at, *by});
                else
                    Log::Warning("Service settings: clock.jumps[" + std::to_string(i) +
                                 "] is ignored: expected {\"at\": game seconds from 0, \"by\": seconds or a duration}");
            }
        }
    }
    return out;
}

std::optional<ClockJump> ParseClockJump(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    // The second is a plain number ("30", "12.5"); the duration reader takes it without the locale.
    const std::string second = text.substr(0, colon);
    if (second.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
    std::optional<Milliseconds> at = ParseDuration(second);
    if (!at) return std::nullopt;
    const double atSecond = static_cast<double>(at->count()) / 1000.0;
    if (atSecond > kMaxJumpSecond) return std::nullopt;
    std::optional<Milliseconds> by = ParseDuration(text.substr(colon + 1));
    if (!by) return std::nullopt;
    return ClockJump{atSecond, *by};
}

void ApplyClockSettings(WallClock& clock, const ClockSettings& s, bool systemClockByDefault) {
    clock.SetOffset(s.offset);
    if (s.start)
        clock.SetNow(*s.start + s.offset);
    else if (systemClockByDefault)
        clock.UseSystemClock();
    else
        clock.SetNow(WallClock::kDefaultStart + s.offset);
    for (const ClockJump& j : s.jumps) clock.ScheduleJump(j);
}

}  // namespace snip
