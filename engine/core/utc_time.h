#pragma once
// Moments in UTC and their text forms. A moment is written as ISO 8601 with "Z" (to the second,
// or with 1 to 3 decimals) and reads back to the same moment on any device in any zone. Local
// time is only for showing a moment to a person, and for reading older texts written without a
// zone. Durations are never made by subtracting texts of local time: a clock change in between
// would add or lose an hour.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace snip {

/// Milliseconds, the resolution of every moment and duration here.
using Milliseconds = std::chrono::milliseconds;
/// A moment in UTC, milliseconds since 1970-01-01T00:00:00Z (leap seconds not counted).
using UtcTime = std::chrono::sys_time<Milliseconds>;

/// A text that was read as a moment, or why it could not be.
struct ParsedTime {
    /// Empty when the text could not be read.
    std::optional<UtcTime> time;
    /// Why it could not be read ("the month 13 is out of range"); empty on success.
    std::string error;
    /// True when the text carried no zone and was read as the device's local time.
    bool readAsLocal = false;
    explicit operator bool() const { return time.has_value(); }
};

/// `t` as "YYYY-MM-DDTHH:MM:SSZ", with `decimals` (0 to 3, clamped) digits of the second after
/// a point: 1 gives "2023-10-24T09:59:13.2Z". Finer parts are cut off, not rounded, so the text
/// never names a moment that has not come yet. Years 0000 to 9999 only; others are clamped.
std::string FormatUtc(UtcTime t, int decimals = 0);

/// Reads "YYYY-MM-DDTHH:MM:SS" with an optional fraction (any number of digits; below a
/// millisecond is cut off) and a zone: "Z", "+HH:MM", "-HH:MM", "+HHMM" or "+HH". "T" may also be
/// "t" or a blank, "Z" also "z". A text without a zone, a field out of range (month 13, 31 April,
/// hour 24, second 60), anything before or after, or a moment outside the years FormatUtc writes
/// ("0000-01-01T00:00:00+01:00" is in year -1 in UTC) is refused with the reason.
ParsedTime ParseUtc(std::string_view text);

/// Reads a stored stamp: like ParseUtc, but a text without a zone (as older saves wrote the
/// device's local time) is read as local time by the device's zone rules, with `readAsLocal`
/// set. Such a text in the hour a clock change skips reads as if the change had not happened yet;
/// one in the hour a change repeats reads as one of the two.
ParsedTime ParseTimeStamp(std::string_view text);

/// A moment as the device's local time, for showing it to a person.
struct LocalTime {
    int year = 1970;
    int month = 1;        // 1..12
    int day = 1;          // 1..31
    int hour = 0;         // 0..23
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int weekday = 4;      // 0 Sunday .. 6 Saturday
    /// Seconds east of UTC in force at that moment (3600 for central Europe in winter).
    int utcOffsetSeconds = 0;
    bool daylightSaving = false;
    /// The zone's abbreviation at that moment ("CET", "CEST"); may be empty.
    std::string zone;
};

/// The device's local time at `t`, by its zone rules (TZ, else the system's zone).
LocalTime ToLocalTime(UtcTime t);
/// `t` as local time with its offset, "2027-01-01T11:00:00+01:00"; reads back with ParseUtc.
std::string FormatLocal(UtcTime t);

/// Reads a duration: a number of seconds ("86400", "-3600", "1.5"), or a sign and groups of a
/// number and a unit d, h, m or s ("+1d", "-2h30m", "90s", "1d12h"). Null when unreadable or
/// beyond 100 years either way.
std::optional<Milliseconds> ParseDuration(std::string_view text);
/// A duration in the same form: "+1d", "-2h30m", "+0s", "+1.5s".
std::string FormatDuration(Milliseconds d);

}  // namespace snip
